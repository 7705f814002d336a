/*
 * A 2D float vector passed by value, with its arithmetic, interpolation and geometry. The short
 * operations are constexpr and inline, while the longer ones are only declared here. Lengths,
 * distances and equality all rest on sqrMagnitude, and the compound operators rest on the binary
 * ones, so a change to one of these reaches the others.
 */
#pragma once

#include <cassert>

#include "engine/core/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // The range is checked by assert alone. With NDEBUG defined, each index other than 0 selects
    // y.
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }

    // Needs no square root, so it suits comparing lengths, as long as the limit is squared too:
    // (3, 4) gives 25 here and 5 from magnitude().
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit length, or zero for vectors shorter than 1e-5.
    Vector2 normalized() const { return Normalize(*this); }
    // Changes this vector in place. The argument selects the static overload, which returns the
    // result and leaves its input alone.
    void Normalize() { *this = Normalize(*this); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 b) const { return {x + b.x, y + b.y}; }
    constexpr Vector2 operator-(Vector2 b) const { return {x - b.x, y - b.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero, as nothing here checks it and IEEE division would give infinities or
    // NaN.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // Approximate: equal when the squared distance is below 1e-10.
    constexpr bool operator==(Vector2 b) const { return (*this - b).sqrMagnitude() < 1e-10f; }

    static Vector2 Normalize(Vector2 v);
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // Clamping t keeps the result between a and b. From (0, 0) to (10, 0) with t = 1.5 this gives
    // (10, 0), where LerpUnclamped gives (15, 0).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive when to lies counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component separately, so the result may equal neither input: (1, 5) and (3, 2)
    // give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // normal must have unit length, or the part taken off is scaled wrongly. For (1, -1) and
    // normal (0, 1) the dot product is -1, so (0, 2) is added and the result is (1, 1).
    static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 normal) {
        return inDirection - 2.0f * Dot(normal, inDirection) * normal;
    }
    // Rotated a quarter turn counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

}  // namespace engine
