/*
 * Boxes a capsule in its object's space: twice the radius across, the longer of height and
 * diameter along its axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine::physics {

Bounds CapsuleCollider::LocalBounds() const {
    Vector3 size = Vector3::one() * (2.0f * radius);
    // An out-of-range direction is pulled to the nearest axis, so 5 acts as Z and cannot index
    // past the vector.
    const int axis = std::clamp(direction, 0, 2);
    size[axis] = std::max(height, 2.0f * radius);
    return Bounds(center, size);
}

}  // namespace engine::physics
