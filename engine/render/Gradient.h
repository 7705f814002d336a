#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine::render {

// Colour (alpha included) along a parameter in [0, 1], linear between keys and held past the ends.
struct Gradient {
    struct Key {
        Color color;
        float time = 0.0f;
    };
    // Sorted by time; empty reads as white.
    std::vector<Key> keys;

    static Gradient Constant(const Color& color) { return {{{color, 0.0f}}}; }
    static Gradient FromTo(const Color& start, const Color& end) { return {{{start, 0.0f}, {end, 1.0f}}}; }

    Color Evaluate(float time) const;
};

}  // namespace engine::render
