/*
 * A 2D integer vector with exact arithmetic and comparison, plus a std::hash specialization so
 * that it can be a key in unordered containers. Conversion to Vector2 must be written out, and the
 * way back goes through FloorToInt, CeilToInt or RoundToInt, so the caller picks the rounding.
 */
#pragma once

#include <cassert>
#include <cstddef>
#include <functional>

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

// A grid cell or pixel position.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // Explicit because float holds integers exactly only up to 2^24: 16777217 becomes 16777216.
    explicit constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    constexpr int operator[](int index) const {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }
    constexpr int& operator[](int index) {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }

    // The sum is computed in int and has to fit one. magnitude() and Distance() share that limit,
    // since they convert to float only afterwards.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator+(Vector2Int b) const { return {x + b.x, y + b.y}; }
    constexpr Vector2Int operator-(Vector2Int b) const { return {x - b.x, y - b.y}; }
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    friend constexpr Vector2Int operator*(int s, Vector2Int v) { return v * s; }
    constexpr Vector2Int& operator+=(Vector2Int b) { return *this = *this + b; }
    constexpr Vector2Int& operator-=(Vector2Int b) { return *this = *this - b; }
    constexpr Vector2Int& operator*=(int s) { return *this = *this * s; }
    // Compares the components exactly, unlike the tolerant operator== of Vector2, which is what
    // lets equality agree with the hash below.
    constexpr bool operator==(const Vector2Int&) const = default;

    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Rounds towards negative infinity, not towards zero, so cells stay evenly sized across the
    // origin: (-0.5, 1.5) gives (-1, 1).
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
};

}  // namespace engine

template <>
struct std::hash<engine::Vector2Int> {
    size_t operator()(const engine::Vector2Int& v) const noexcept {
        // Packs x into the upper 32 bits and y into the lower ones, so different cells give
        // different packed values. The cast to unsigned stops a negative y from being
        // sign-extended over x: (1, -1) packs to 0x1FFFFFFFF.
        return std::hash<long long>{}((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned int>(v.y));
    }
};
