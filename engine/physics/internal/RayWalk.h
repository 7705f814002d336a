#pragma once

#include <algorithm>
#include <cmath>

#include <xmmintrin.h>

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/PrimitiveRaycast.h"
#include "engine/physics/internal/RayTree.h"

namespace engine::physics::internal {

// A ray's walk through the broadphase's trees, as laid out for rays. Bullet's own walk tests the
// segment against every box it passes; most of a short ray's boxes are the big ones high in the tree,
// and a box test of the segment's own bounds rules them in or out for a fraction of the cost. A subtree
// none of whose colliders the ray's filter takes (wide sensor triggers, for a ray that takes no
// triggers) is passed over whole. The leaves are then tested exactly as Bullet tests them, in the same
// depth-first order (the second child first), so a ray meets the same colliders in the same order as
// before: an ancestor contains its leaves, so no box the exact test would take is ruled out above it
// (the bounds are widened by a hair against rounding), and no leaf the filter would take is passed
// over. `Hits` is the callback's own final type, so that its filter is called directly.
template <class Hits>
class RayWalk {
public:
    using Node = RayTree::Node;

    RayWalk() = default;
    RayWalk(const btVector3& from, const btVector3& to, Hits& hits) : m_hits(&hits), m_from(from), m_to(to) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int axis = 0; axis < 3; ++axis) {
            m_inverse[axis] = direction[axis] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT)
                                                               : btScalar(1.0) / direction[axis];
            m_signs[axis] = m_inverse[axis] < 0.0f;
        }
        m_lambdaMax = direction.dot(to - from);
        btVector3 low = from;
        btVector3 high = from;
        low.setMin(to);
        high.setMax(to);
        const btScalar reach = std::max({std::abs(from.x()), std::abs(from.y()), std::abs(from.z()),
                                         std::abs(to.x()), std::abs(to.y()), std::abs(to.z())});
        const btScalar hair = 1.0e-4f + reach * 1.0e-5f;
        const btVector3 widen(hair, hair, hair);
        const btVector3 boundsLow = low - widen;
        const btVector3 boundsHigh = high + widen;
        m_low = _mm_loadu_ps(static_cast<const btScalar*>(boundsLow));
        m_high = _mm_loadu_ps(static_cast<const btScalar*>(boundsHigh));
    }

    void Walk(const RayTree& tree, int set) {
        tree.Walk(
            set, m_hits->filter.layers, m_hits->filter.hitTriggers,
            [this](const Node& node) { return Overlaps(node); },
            [this](const Node& leaf) {
                if (Done()) {
                    return false;
                }
                Visit(leaf);
                return true;
            });
    }

    // Once a hit at the ray's start is found no other can come nearer.
    bool Done() const {
        return m_hits->m_closestHitFraction == btScalar(0.0);
    }

    bool Overlaps(const Node& node) const {
        return Overlaps(node.low, node.high, m_low, m_high);
    }
    bool Overlaps(const btVector3& low, const btVector3& high) const {
        return Overlaps(low, high, m_low, m_high);
    }

    // Bullet's box test, both boxes' three axes at once: the box's low corner is not above the bounds'
    // high one and its high corner not below their low one (false for a box with a NaN, as Bullet's).
    static bool Overlaps(const btVector3& boxLow, const btVector3& boxHigh, __m128 boundsLow,
                         __m128 boundsHigh) {
        const __m128 low = _mm_loadu_ps(static_cast<const btScalar*>(boxLow));
        const __m128 high = _mm_loadu_ps(static_cast<const btScalar*>(boxHigh));
        const __m128 inside = _mm_and_ps(_mm_cmple_ps(low, boundsHigh), _mm_cmpge_ps(high, boundsLow));
        return (_mm_movemask_ps(inside) & 7) == 7;
    }

    __m128 low() const {
        return m_low;
    }
    __m128 high() const {
        return m_high;
    }

    void Visit(const Node& leaf) {
        Visit(*leaf.object, leaf.low, leaf.high);
    }
    void Visit(const btCollisionObject& object, const btVector3& low, const btVector3& high) {
        if (!m_hits->needsCollision(const_cast<btBroadphaseProxy*>(object.getBroadphaseHandle()))) {
            return;
        }
        const btVector3 bounds[2] = {low, high};
        btScalar entry = 1.0f;
        if (!btRayAabb2(m_from, m_inverse, m_signs, bounds, entry, 0.0f, m_lambdaMax)) {
            return;
        }
        PrimitiveRaycast::Test(m_from, m_to, object, *m_hits);
    }

private:
    Hits* m_hits = nullptr;
    btVector3 m_from;
    btVector3 m_to;
    btVector3 m_inverse;
    unsigned int m_signs[3] = {0, 0, 0};
    btScalar m_lambdaMax = 0.0f;
    __m128 m_low{};
    __m128 m_high{};
};

}  // namespace engine::physics::internal
