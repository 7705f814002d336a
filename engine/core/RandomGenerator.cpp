/*
 * Turns raw 32-bit draws into floats, integers, points, rotations and colours. Float results are
 * built on value, while integer ranges use Below, which may take several raw draws. The point
 * functions reshape uniform values so that results spread evenly over a surface, area or volume.
 */
#include "engine/core/RandomGenerator.h"

namespace engine {

float RandomGenerator::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    const float t = value();
    const float result = min * (1.0f - t) + max * t;
    // Rounding can carry the blend slightly past a bound; Min and Max put reversed bounds in order
    // for the clamp.
    return Mathf::Clamp(result, Mathf::Min(min, max), Mathf::Max(min, max));
}

uint32_t RandomGenerator::Below(uint32_t bound) {
    // Values under 2^32 mod bound would make the low results more likely.
    const uint32_t threshold = (0u - bound) % bound;
    // For bound 6 the threshold is 4: redrawing 0 to 3 leaves 4294967292 values, a multiple of 6.
    // A bound of 0 would divide by zero, so Range returns early for equal bounds.
    for (;;) {
        const uint32_t r = NextUInt();
        if (r >= threshold) {
            return r % bound;
        }
    }
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) {
        return min;
    }
    // 64 bits hold even INT_MAX - INT_MIN. Range(5, 2) has width 3 and returns 5, 4 or 3.
    const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    const auto width = static_cast<uint32_t>(span < 0 ? -span : span);
    const auto offset = static_cast<int64_t>(Below(width));
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

Vector3 RandomGenerator::onUnitSphere() {
    // Slices of equal height on a sphere have equal area, so a uniform z does not crowd the poles.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float ring = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {ring * Mathf::Cos(angle), ring * Mathf::Sin(angle), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
    // Volume grows with the cube of the radius, so a draw of 0.125 maps to radius 0.5.
    return onUnitSphere() * std::cbrt(value());
}

Vector2 RandomGenerator::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius, so a draw of 0.25 maps to 0.5.
    const float radius = Mathf::Sqrt(value());
    return {radius * Mathf::Cos(angle), radius * Mathf::Sin(angle)};
}

Quaternion RandomGenerator::rotation() {
    const float u = value();
    const float a = Range(0.0f, 2.0f * Mathf::PI);
    const float b = Range(0.0f, 2.0f * Mathf::PI);
    const float low = Mathf::Sqrt(1.0f - u);
    const float high = Mathf::Sqrt(u);
    // The squares add up to (1 - u) + u = 1, so Normalize only removes rounding error.
    return Quaternion::Normalize(
        {low * Mathf::Sin(a), low * Mathf::Cos(a), high * Mathf::Sin(b), high * Mathf::Cos(b)});
}

Color RandomGenerator::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                                float valueMin, float valueMax, float alphaMin, float alphaMax) {
    const float hue = Mathf::Lerp(hueMin, hueMax, value());
    const float saturation = Mathf::Lerp(saturationMin, saturationMax, value());
    const float brightness = Mathf::Lerp(valueMin, valueMax, value());
    Color color = Color::HSVToRGB(hue, saturation, brightness, true);
    // Drawn even when the alpha range is a single value, so each call takes four draws.
    color.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return color;
}

}  // namespace engine
