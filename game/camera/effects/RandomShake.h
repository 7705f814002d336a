#pragma once

#include "engine/core/Vector3.h"
#include "game/camera/effects/CameraEffect.h"

namespace Game::Character::CameraEffects {

// The view turns by a smooth random offset that swells and ebbs with the fades.
class RandomShake : public CameraEffect {
public:
    void OnPlay() override { diff = engine::Vector3::zero(); }
    void OnUpdate() override;

    float Size = 1.0f;
    float Speed = 10.0f;
    engine::Vector3 diff;
    float size = 0.0f;

protected:
    RandomShake() = default;
    RandomShake(const RandomShake&) = default;
};

}  // namespace Game::Character::CameraEffects
