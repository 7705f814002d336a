/*
 * Finds the pair of keys around a time by a linear scan and blends between them.
 */
#include "engine/render/Gradient.h"

namespace engine::render {

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) {
        return Color::white();
    }
    if (time <= keys.front().time) {
        return keys.front().color;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // Two inner keys at the same time make a hard step: that exact time reads the first, later
        // times start from the second.
        if (time <= b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? Color::Lerp(a.color, b.color, (time - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

}  // namespace engine::render
