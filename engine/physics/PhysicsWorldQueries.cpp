#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include <xmmintrin.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PrimitiveRaycast.h"
#include "engine/physics/internal/RayTree.h"

namespace engine::physics {

namespace {

// Bullet cannot cast infinite rays.
constexpr float kMaxQueryDistance = 1.0e5f;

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
    using Node = internal::RayTree::Node;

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

    void Walk(const internal::RayTree& tree, int set) {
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
    static bool Overlaps(const btVector3& boxLow, const btVector3& boxHigh, __m128 boundsLow, __m128 boundsHigh) {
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
        internal::PrimitiveRaycast::Test(m_from, m_to, object, *m_hits);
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

// Rays of one filter through the trees together: a node is tested once against the box around all of
// their bounds, and a leaf in it against each ray's own. An ancestor's box holds its leaves' boxes, so
// a leaf a ray's own bounds meet has every ancestor meet them, and so the box around them all: each ray
// meets the same leaves in the same order as walking alone, and stops where it would.
template <class Hits>
class RayBatchWalk {
public:
    using Node = internal::RayTree::Node;
    using Ray = RayWalk<Hits>;
    static constexpr size_t kMaxRays = 8;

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
    void Walk(internal::RayTree& tree, const btDbvtBroadphase& broadphase, int set) {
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

}  // namespace

RaycastHit PhysicsWorld::Impl::MakeHit(Collider& collider, const Vector3& point, const Vector3& normal,
                                       float distance) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = Ref<Collider>(&collider);
    hit.transform = Ref<Transform>(&collider.transform());
    hit.rigidbody = Ref<Rigidbody>(MovingBodyOf(collider));
    hit.isTrigger = collider.isTrigger;
    return hit;
}

void PhysicsWorld::Impl::SortHits(std::vector<RaycastHit>& hits) {
    const auto nearer = [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return a.collider.id().Packed() < b.collider.id().Packed();
    };
    // A ray meets a few colliders: sorted in place, stably as the longer lists are, without the buffer
    // a stable sort takes.
    constexpr size_t kSortedInPlace = 32;
    if (hits.size() > kSortedInPlace) {
        std::stable_sort(hits.begin(), hits.end(), nearer);
        return;
    }
    for (size_t i = 1; i < hits.size(); ++i) {
        size_t j = i;
        while (j > 0 && nearer(hits[i], hits[j - 1])) {
            --j;
        }
        if (j != i) {
            std::rotate(hits.begin() + static_cast<std::ptrdiff_t>(j), hits.begin() + static_cast<std::ptrdiff_t>(i),
                        hits.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
}

namespace {

// Sets `hits` up for the ray and aims `walk` along it; false for a ray of no length or direction.
template <class Hits>
[[gnu::always_inline]] inline bool Aim(const Vector3& origin, const Vector3& direction, float maxDistance, Hits& hits, RayWalk<Hits>& walk) {
    const Vector3 unit = Vector3::Normalize(direction);
    if (unit == Vector3::zero() || !(maxDistance > 0.0f)) {
        return false;
    }
    hits.from = origin;
    hits.direction = unit;
    hits.length = std::min(maxDistance, kMaxQueryDistance);
    walk = RayWalk(ToBt(origin), ToBt(origin + unit * hits.length), hits);
    return true;
}

}  // namespace

bool PhysicsWorld::Impl::TraceRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  RayHits& hits) {
    RayWalk<RayHits> walk;
    if (!Aim(origin, direction, maxDistance, hits, walk)) {
        return false;
    }
    // The dynamic tree, then the tree of boxes that stood still, as Bullet walks them.
    rayTree.Refresh(broadphase);
    walk.Walk(rayTree, 0);
    walk.Walk(rayTree, 1);
    return true;
}

void PhysicsWorld::Impl::CastRaysNearest(std::span<const RayQuery> rays, const QueryFilter& filter,
                                         std::span<std::optional<RaycastHit>> nearest) {
    static_assert(kRayBatch <= RayBatchWalk<RayHits>::kMaxRays);
    for (size_t first = 0; first < rays.size(); first += kRayBatch) {
        const size_t count = std::min(kRayBatch, rays.size() - first);
        std::array<RayHits, kRayBatch> hits;
        std::array<RayWalk<RayHits>, kRayBatch> walks;
        // Where each aimed ray's walk is in the batch.
        std::array<size_t, kRayBatch> aimed;
        size_t walking = 0;
        for (size_t i = 0; i < count; ++i) {
            const RayQuery& ray = rays[first + i];
            RayHits& own = hits[walking];
            own.filter = filter;
            own.nearestOnly = true;
            if (Aim(ray.origin, ray.direction, ray.maxDistance, own, walks[walking])) {
                aimed[walking++] = i;
            } else {
                nearest[first + i] = std::nullopt;
            }
        }
        if (walking == 0) {
            continue;
        }
        RayBatchWalk batch(std::span(walks.data(), walking), filter.layers, filter.hitTriggers);
        batch.Walk(rayTree, broadphase, 0);
        batch.Walk(rayTree, broadphase, 1);
        for (size_t k = 0; k < walking; ++k) {
            nearest[first + aimed[k]] = hits[k].Nearest();
        }
    }
}

std::vector<RaycastHit> PhysicsWorld::Impl::CastRay(const Vector3& origin, const Vector3& direction,
                                                    float maxDistance, const QueryFilter& filter,
                                                    bool nearestOnly) {
    RayHits hits;
    hits.filter = filter;
    hits.nearestOnly = nearestOnly;
    if (!TraceRay(origin, direction, maxDistance, hits)) {
        return {};
    }
    return hits.TakeHits();
}

std::optional<RaycastHit> PhysicsWorld::Impl::CastRayNearest(const Vector3& origin, const Vector3& direction,
                                                             float maxDistance, const QueryFilter& filter) {
    RayHits hits;
    hits.filter = filter;
    hits.nearestOnly = true;
    if (!TraceRay(origin, direction, maxDistance, hits)) {
        return std::nullopt;
    }
    return hits.Nearest();
}

int PhysicsWorld::Impl::CastRayInto(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    const QueryFilter& filter, std::vector<RaycastHit>& results) {
    RayHits hits;
    hits.filter = filter;
    hits.hits = std::move(keptRayHits);
    hits.hits.clear();
    size_t count = 0;
    if (TraceRay(origin, direction, maxDistance, hits)) {
        SortHits(hits.hits);
        count = std::min(hits.hits.size(), results.size());
        std::copy_n(hits.hits.begin(), count, results.begin());
    }
    keptRayHits = std::move(hits.hits);
    return static_cast<int>(count);
}

std::vector<RaycastHit> PhysicsWorld::Impl::CastSphere(const Vector3& origin, float radius,
                                                       const Vector3& direction, float maxDistance,
                                                       const QueryFilter& filter, bool nearestOnly) {
    const Vector3 unit = Vector3::Normalize(direction);
    if (unit == Vector3::zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) {
        return {};
    }
    SweepHits hits;
    hits.filter = filter;
    hits.length = std::min(maxDistance, kMaxQueryDistance);
    hits.nearestOnly = nearestOnly;
    const btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * hits.length));
    world.convexSweepTest(&sphere, from, to, hits);
    return hits.TakeHits();
}

std::vector<Ref<Collider>> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose,
                                                       const QueryFilter& filter) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapHits hits;
    hits.filter = filter;
    hits.query = &query;
    world.contactTest(&query, hits);
    std::sort(hits.found.begin(), hits.found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    hits.found.erase(std::unique(hits.found.begin(), hits.found.end()), hits.found.end());
    std::vector<Ref<Collider>> result;
    result.reserve(hits.found.size());
    for (Collider* collider : hits.found) {
        result.emplace_back(collider);
    }
    return result;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers, bool nearestOnly) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    return m->CastRay(origin, direction, maxDistance, filter, nearestOnly);
}

std::optional<RaycastHit> PhysicsWorld::RaycastNearest(const Vector3& origin, const Vector3& direction,
                                                       float maxDistance, int layerMask,
                                                       QueryTriggerInteraction triggers) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    return m->CastRayNearest(origin, direction, maxDistance, filter);
}

int PhysicsWorld::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  int layerMask, QueryTriggerInteraction triggers,
                                  std::vector<RaycastHit>& results) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    return m->CastRayInto(origin, direction, maxDistance, filter, results);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    int layerMask, QueryTriggerInteraction triggers,
                                                    bool nearestOnly) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    return m->CastSphere(origin, radius, direction, maxDistance, filter, nearestOnly);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                       QueryTriggerInteraction triggers) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    btSphereShape sphere(std::max(radius, 1e-4f));
    return m->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), filter);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                    const Quaternion& orientation, int layerMask,
                                                    QueryTriggerInteraction triggers) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    const btVector3 half(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
    btBoxShape box(half);
    box.setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
    return m->Overlap(box, ToBt(center, Quaternion::Normalize(orientation)), filter);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1,
                                                        float radius, int layerMask,
                                                        QueryTriggerInteraction triggers) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    const Vector3 axis = point1 - point0;
    const float length = axis.magnitude();
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    const Quaternion rotation =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis) : Quaternion::identity();
    return m->Overlap(capsule, ToBt((point0 + point1) * 0.5f, rotation), filter);
}

}  // namespace engine::physics
