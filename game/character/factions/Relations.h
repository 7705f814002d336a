#pragma once

#include <cstdint>

// How one side regards another.
enum class Relations : int32_t {
    Friendly = 0,
    Neutral = 1,
    Hostile = 2,
};
