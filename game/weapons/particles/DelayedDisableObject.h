#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Particles {

// Switches its object off a while after each time it is switched on: an effect that shows for a moment.
class DelayedDisableObject : public engine::Behaviour {
    ENGINE_COMPONENT(DelayedDisableObject)

public:
    // Seconds.
    float Delay = 1.0f;
    float delayTimer = 0.0f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace Game::Particles
