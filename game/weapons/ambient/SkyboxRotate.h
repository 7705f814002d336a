#pragma once

#include "engine/core/Behaviour.h"

// Turns the scene's sky slowly about the vertical with the game time, so that the clouds drift.
class SkyboxRotate : public engine::Behaviour {
    ENGINE_COMPONENT(SkyboxRotate)

public:
    // Degrees per second of game time.
    static constexpr float kDegreesPerSecond = 0.35f;

    void FixedUpdate() override;
};
