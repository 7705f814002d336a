#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"

namespace engine {

// A colour with 8-bit channels, as pixels and vertex colours store it.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Channels clamped to [0, 1] and rounded to the nearest step of 1/255.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    constexpr bool operator==(const Color32&) const = default;

    static Color32 Lerp(const Color32& a, const Color32& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t) {
        return Color32(Color::LerpUnclamped(a, b, t));
    }

private:
    static uint8_t ToByte(float channel) {
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
    }
};

}  // namespace engine
