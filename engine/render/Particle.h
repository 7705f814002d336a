#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine::render {

// One live particle of a particle system or a legacy emitter, in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    float size = 1.0f;
    Color color = Color::white();

    // 0 when born, 1 when it dies.
    float age01() const { return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

}  // namespace engine::render
