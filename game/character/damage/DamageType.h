#pragma once

#include <cstdint>

// What dealt a hit; selects the target's defence value and is remembered as the last damage type.
enum class DamageType : int32_t {
    Instant = 0,
    MeleeHit = 1,
    Bullet = 2,
    Explosion = 3,
    Water = 4,
    Collision = 5,
    Energy = 6,
};
