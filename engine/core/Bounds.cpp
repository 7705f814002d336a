/*
 * Answers containment, overlap, ray and nearest-point questions from the box's lowest and highest
 * corners. Comparisons include the faces, so touching counts as a hit.
 */
#include "engine/core/Bounds.h"

#include <utility>

namespace engine {

// Two opposite corners are enough, because the box is aligned to the axes.
void Bounds::Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.min());
    Encapsulate(bounds.max());
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    // The ranges must overlap on all three axes; [0, 1] and [1, 2] do, at 1.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    // Starting at 0 cuts off what lies behind the origin: a box wholly behind has a negative exit
    // and fails.
    float enter = 0.0f;
    float exit = Mathf::Infinity;
    // Clip the ray against the three slabs of the box in turn.
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A parallel ray never crosses these two faces, so it misses unless it starts between
        // them; this also avoids dividing by 0.
        if (direction == 0.0f) {
            if (origin < lo[axis] || origin > hi[axis]) {
                return false;
            }
            continue;
        }
        float slabEnter = (lo[axis] - origin) / direction;
        float slabExit = (hi[axis] - origin) / direction;
        // A negative direction meets the high face first: origin 5, direction -1 and slab [0, 2]
        // give 5 and 3, swapped to 3 and 5.
        if (slabEnter > slabExit) {
            std::swap(slabEnter, slabExit);
        }
        enter = Mathf::Max(enter, slabEnter);
        exit = Mathf::Min(exit, slabExit);
        if (enter > exit) {
            return false;
        }
    }
    distance = enter;
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

}  // namespace engine
