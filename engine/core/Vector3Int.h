/*
 * The 3D counterpart of Vector2Int: integer components, exact arithmetic and equality, and a
 * std::hash specialization for use as a key in unordered containers. Going to Vector3 takes an
 * explicit cast, and coming back takes one of the three rounding functions. The hash has to stay
 * in step with operator==: a component added to one belongs in the other.
 */
#pragma once

#include <cassert>
#include <cstddef>
#include <functional>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace engine {

// A cell of a 3D grid.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    // z may be left out and is then 0, which places a 2D cell in the z = 0 layer.
    constexpr Vector3Int(int x, int y, int z = 0) : x(x), y(y), z(z) {}
    explicit constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    // Only the assert checks the range. With NDEBUG defined, an index other than 0 or 1 selects z.
    constexpr int operator[](int index) const {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    constexpr int& operator[](int index) {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }

    // All three squares and their sum must fit an int, also when the caller wants only magnitude()
    // or Distance().
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }

    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Int operator+(const Vector3Int& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vector3Int operator-(const Vector3Int& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vector3Int operator*(int s) const { return {x * s, y * s, z * s}; }
    friend constexpr Vector3Int operator*(int s, const Vector3Int& v) { return v * s; }
    constexpr Vector3Int& operator+=(const Vector3Int& b) { return *this = *this + b; }
    constexpr Vector3Int& operator-=(const Vector3Int& b) { return *this = *this - b; }
    constexpr Vector3Int& operator*=(int s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3Int&) const = default;

    static float Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).magnitude(); }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Taken per component, so Min and Max of two opposite corners, in whichever order, give the
    // low and high corners of their box: (4, 0, 2) and (1, 3, 5) give (1, 0, 2) and (4, 3, 5).
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Goes down for negative values as well: (-0.25, 0.25, 1.75) gives (-1, 0, 1), while CeilToInt
    // gives (0, 1, 2).
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
};

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Three 32-bit components do not fit into one 64-bit value, so they are mixed instead of
        // packed. Different cells may therefore share a hash, and the container tells them apart
        // with operator==.
        size_t seed = std::hash<int>{}(v.x);
        for (const int component : {v.y, v.z}) {
            // The shifted seed carries the earlier components into each step, so the order of
            // components counts and (1, 2, 3) is not mixed the same way as (3, 2, 1). The added
            // constant lets a component whose own hash is 0 still change the seed.
            seed ^= std::hash<int>{}(component) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};
