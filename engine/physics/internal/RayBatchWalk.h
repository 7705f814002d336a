#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <span>

#include <xmmintrin.h>

#include <btBulletCollisionCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/internal/RayTree.h"
#include "engine/physics/internal/RayWalk.h"

namespace engine::physics::internal {

// Rays of one filter through the trees together: a node is tested once against the box around all of
// their bounds, and a leaf in it against each ray's own. An ancestor's box holds its leaves' boxes, so
// a leaf a ray's own bounds meet has every ancestor meet them, and so the box around them all: each ray
// meets the same leaves in the same order as walking alone, and stops where it would.
template <class Hits>
class RayBatchWalk {
public:
    using Node = RayTree::Node;
    using Ray = RayWalk<Hits>;
    static constexpr size_t kMaxRays = 16;

    // The rays, at most kMaxRays, all take what `layers` and `triggers` take.
    RayBatchWalk(std::span<Ray> rays, uint32_t layers, bool triggers)
        : m_rays(rays), m_layers(layers), m_triggers(triggers) {
        assert(rays.size() <= kMaxRays);
        // A ray whose bounds hold a NaN meets nothing alone: it leaves the box around the others as it is.
        m_low = _mm_set1_ps(std::numeric_limits<float>::infinity());
        m_high = _mm_set1_ps(-std::numeric_limits<float>::infinity());
        for (const Ray& ray : rays) {
            m_low = _mm_min_ps(ray.low(), m_low);
            m_high = _mm_max_ps(ray.high(), m_high);
        }
    }

    // A tree laid out as it stands is walked in its layout; one changed since is walked as it stands
    // rather than laid out for a few rays.
    void Walk(RayTree& tree, const btDbvtBroadphase& broadphase, int set) {
        if (!tree.Current(broadphase, set)) {
            tree.WalkAsItStands(
                broadphase, set,
                [this](const btVector3& low, const btVector3& high) {
                    return Ray::Overlaps(low, high, m_low, m_high);
                },
                [this](const btCollisionObject& object, const btVector3& low, const btVector3& high) {
                    return Visit(object, low, high);
                });
            return;
        }
        tree.Walk(
            set, m_layers, m_triggers,
            [this](const Node& node) { return Ray::Overlaps(node.low, node.high, m_low, m_high); },
            [this](const Node& leaf) { return Visit(*leaf.object, leaf.low, leaf.high); });
    }

private:
    // Each ray not yet done whose bounds meet the leaf's box visits it; false once all are done.
    bool Visit(const btCollisionObject& object, const btVector3& low, const btVector3& high) {
        bool open = false;
        for (Ray& ray : m_rays) {
            if (ray.Done()) {
                continue;
            }
            open = true;
            if (ray.Overlaps(low, high)) {
                ray.Visit(object, low, high);
            }
        }
        return open;
    }

    std::span<Ray> m_rays;
    uint32_t m_layers;
    bool m_triggers;
    __m128 m_low;
    __m128 m_high;
};

}  // namespace engine::physics::internal
