#pragma once

#include "engine/core/Vector3.h"
#include "game/camera/effects/CameraEffect.h"

namespace Game::Character::CameraEffects {

// A head shake: the view swings to and fro while the camera holds the place where the effect started, easing
// back to where the camera mode puts it during the fade-out.
class No : public CameraEffect {
    ENGINE_COMPONENT(No)
public:
    void OnPlay() override;
    void OnUpdate() override;

    float Angle = 1.0f;
    // Radians per second.
    float Speed = 10.0f;
    float diff = 0.0f;
    float size = 0.0f;
    engine::Vector3 origPos;
    engine::Vector3 currPos;
};

}  // namespace Game::Character::CameraEffects
