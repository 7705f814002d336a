/*
 * Float arithmetic on four components, with conversions from and to the shorter vectors. The
 * functions build on each other: Dot gives sqrMagnitude, which gives magnitude, and Normalize,
 * Distance and MoveTowards rest on that. Results come back as new values; the compound
 * assignments, the void Normalize and the mutable operator[] change the object in place. Because
 * operator== compares by distance, equal vectors may differ in their bits and equality does not
 * carry over from one pair to the next.
 */
#pragma once

#include <cassert>

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z = 0.0f, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // (v, w): pass w = 1 for a point, 0 for a direction.
    constexpr Vector4(const Vector3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
    // Leaves w at 0, so the result is a direction; a point needs the two-argument form with w = 1.
    explicit constexpr Vector4(const Vector3& v) : Vector4(v, 0.0f) {}
    explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}
    // Drop the trailing components.
    explicit constexpr operator Vector3() const { return {x, y, z}; }
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    // Returns a reference to the component itself, so writing through it changes the vector. With
    // asserts compiled out, an index outside 0 to 3 falls through to w.
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    constexpr float sqrMagnitude() const { return Dot(*this, *this); }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit length, or zero for vectors shorter than 1e-5.
    Vector4 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(const Vector4& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    constexpr Vector4 operator-(const Vector4& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    friend constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
    constexpr Vector4& operator+=(const Vector4& b) { return *this = *this + b; }
    constexpr Vector4& operator-=(const Vector4& b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    // Approximate: equal when the squared distance is below 1e-10.
    constexpr bool operator==(const Vector4& b) const { return (*this - b).sqrMagnitude() < 1e-10f; }

    static Vector4 Normalize(const Vector4& v) {
        const float length = v.magnitude();
        return length > 1e-5f ? v / length : zero();
    }
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Extrapolates when t is outside 0 to 1: from x = 2 to x = 6, t = 1.5 gives 8, where Lerp
    // stops at 6.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return a + (b - a) * t;
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        const Vector4 toTarget = target - current;
        const float distance = toTarget.magnitude();
        // The zero test matters for a negative step, which moves away from the target: without it,
        // equal points would divide by zero below. From x = 0 towards x = 10, a step of 3 gives 3
        // and a step of -3 gives -3.
        if (distance <= maxDistanceDelta || distance == 0.0f) {
            return target;
        }
        return current + toTarget / distance * maxDistanceDelta;
    }
    static Vector4 Project(const Vector4& v, const Vector4& onNormal) {
        // Dividing by the squared length means onNormal need not be of unit length: (3, 4) onto
        // (2, 0) is (2, 0) * (6 / 4) = (3, 0). A normal that is nearly zero gives zero.
        const float sqrLength = onNormal.sqrMagnitude();
        return sqrLength < Mathf::Epsilon ? zero() : onNormal * (Dot(v, onNormal) / sqrLength);
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

}  // namespace engine
