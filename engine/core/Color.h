/*
 * Holds a colour as four floats and does arithmetic on all of them, alpha included, without
 * clamping. The compound operators are written through the plain ones and Lerp through
 * LerpUnclamped, so a change to the basic operators reaches them too. The HSV conversions work on
 * the colour channels alone.
 */
#pragma once

#include <cassert>

#include "engine/core/Mathf.h"
#include "engine/core/Vector4.h"

namespace engine {

// A linear RGBA colour with float channels; values beyond [0, 1] are kept (sums of colours may exceed 1).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default-made colour is therefore transparent black, the same as clear(), while the
    // constructor given three channels makes an opaque one.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Explicit in both directions, so a vector never turns into a colour unnoticed; x, y, z, w map
    // to r, g, b, a.
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A slightly warm yellow rather than pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    // Its colour channels are black, so halfway from clear to white is (0.5, 0.5, 0.5, 0.5), not a
    // half-transparent white.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr float operator[](int index) const {
        // With asserts compiled out, an index other than 0, 1 or 2 selects alpha.
        assert(index >= 0 && index < 4);
        return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
    }
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4);
        // Each branch names a member, so the expression yields a reference to the channel itself
        // and writing through it changes the colour.
        return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
    }

    // Perceived brightness.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out; RGBToHSV uses this as the value.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    constexpr Color operator+(const Color& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    // Alpha is subtracted as well, so one opaque colour minus another has alpha 0.
    constexpr Color operator-(const Color& c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr Color operator*(const Color& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    // Scales alpha too: white() * 0.5f is half transparent as well as grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    constexpr Color& operator+=(const Color& c) { return *this = *this + c; }
    constexpr Color& operator-=(const Color& c) { return *this = *this - c; }
    constexpr Color& operator*=(const Color& c) { return *this = *this * c; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    // Approximate, as Vector4 compares.
    constexpr bool operator==(const Color& c) const {
        return static_cast<Vector4>(*this) == static_cast<Vector4>(c);
    }

    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside [0, 1] extrapolates: a channel going from 0.2 to 0.6 reaches 1.0 at t = 2.
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

    // Hue, saturation and value in [0, 1]. With hdr, a value above 1 brightens the channels beyond 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    // v is the largest channel and may exceed 1. Alpha isn't handed back, and HSVToRGB returns
    // alpha 1, so a round trip loses it.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
};

}  // namespace engine
