#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

// An axis-aligned rectangle from its minimum corner (x, y) with its width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float value) {
        width += x - value;
        x = value;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMin(float value) {
        height += y - value;
        y = value;
    }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetMin(Vector2 value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    constexpr void SetMax(Vector2 value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }

    // Minimum edges inside, maximum edges outside. With allowInverse a negative size counts too.
    constexpr bool Contains(Vector2 point, bool allowInverse = false) const {
        const Rect r = allowInverse ? normalizedRect() : *this;
        return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
    }
    // True when the interiors share some area; rectangles that only touch do not overlap.
    constexpr bool Overlaps(const Rect& other, bool allowInverse = false) const {
        const Rect a = allowInverse ? normalizedRect() : *this;
        const Rect b = allowInverse ? other.normalizedRect() : other;
        return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
    }

    constexpr bool operator==(const Rect&) const = default;

private:
    // The same area with a non-negative width and height.
    constexpr Rect normalizedRect() const {
        return MinMaxRect(Mathf::Min(xMin(), xMax()), Mathf::Min(yMin(), yMax()), Mathf::Max(xMin(), xMax()),
                          Mathf::Max(yMin(), yMax()));
    }
};

}  // namespace engine
