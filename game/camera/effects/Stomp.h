#pragma once

#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/Spring.h"

namespace Game::Character::CameraEffects {

// A bounce of the camera along world up, driven by a spring.
class Stomp : public CameraEffect {
    ENGINE_COMPONENT(Stomp)
public:
    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;

    float Mass = 0.0f;
    float Distance = 0.0f;
    float Strength = 0.0f;
    float Damping = 0.0f;
    Spring spring;
};

}  // namespace Game::Character::CameraEffects
