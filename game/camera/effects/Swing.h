#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/camera/effects/CameraEffect.h"

namespace Game::Character::CameraEffects {

// The view swings to and fro while the camera holds the place where the effect started, easing back to where
// the camera mode puts it during the fade-out; each kind says about which axis the view turns.
class Swing : public CameraEffect {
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

protected:
    Swing() = default;
    Swing(const Swing&) = default;

    // Turns the camera on by `degrees` about the swing's axis.
    virtual void Turn(engine::Transform& camera, float degrees) const = 0;
};

}  // namespace Game::Character::CameraEffects
