#pragma once

#include <cstdint>

// Which burst a hit on a body shows.
enum class HitEffectType : int32_t {
    Blood = 0,
    Sparks = 1,
};
