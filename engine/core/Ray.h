#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// A half-line from origin. The constructor normalises the direction; assigning direction
// directly is the caller's promise that it is unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction)
        : origin(origin), direction(direction.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
