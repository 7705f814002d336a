#pragma once

#include <optional>

#include "engine/core/Vector3.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/Spring.h"

namespace Game::Character::CameraEffects {

// A blast: the view shakes and the camera is pushed along the line towards the explosion by a spring.
class ExplosionCFX : public CameraEffect {
    ENGINE_COMPONENT(ExplosionCFX)
public:
    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;

    float Mass = 0.0f;
    float Distance = 0.0f;
    float Strength = 0.0f;
    float Damping = 0.0f;
    // Where the explosion is; without one (a camera event zone plays the shake on its own) the blast is
    // taken to be straight ahead of the camera.
    std::optional<engine::Vector3> position;
    float Size = 1.0f;
    float Speed = 10.0f;
    float size = 0.0f;
    Spring posSpring;
    engine::Vector3 v0;
    engine::Vector3 diff;
};

}  // namespace Game::Character::CameraEffects
