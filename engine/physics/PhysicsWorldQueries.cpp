#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <array>
#include <cmath>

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

    RayWalk(const btVector3& from, const btVector3& to, Hits& hits) : m_hits(hits), m_from(from), m_to(to) {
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
            set, m_hits.filter.layers, m_hits.filter.hitTriggers,
            [this](const Node& node) { return Overlaps(node); },
            [this](const Node& leaf) {
                // Once a hit at the ray's start is found no other can come nearer.
                if (m_hits.m_closestHitFraction == btScalar(0.0)) {
                    return false;
                }
                Visit(leaf);
                return true;
            });
    }

private:
    // Bullet's box test, both boxes' three axes at once: the node's low corner is not above the bounds'
    // high one and its high corner not below their low one (false for a box with a NaN, as Bullet's).
    bool Overlaps(const Node& node) const {
        const __m128 low = _mm_loadu_ps(static_cast<const btScalar*>(node.low));
        const __m128 high = _mm_loadu_ps(static_cast<const btScalar*>(node.high));
        const __m128 inside = _mm_and_ps(_mm_cmple_ps(low, m_high), _mm_cmpge_ps(high, m_low));
        return (_mm_movemask_ps(inside) & 7) == 7;
    }

    void Visit(const Node& leaf) {
        const btCollisionObject& object = *leaf.object;
        if (!m_hits.needsCollision(const_cast<btBroadphaseProxy*>(object.getBroadphaseHandle()))) {
            return;
        }
        const btVector3 bounds[2] = {leaf.low, leaf.high};
        btScalar entry = 1.0f;
        if (!btRayAabb2(m_from, m_inverse, m_signs, bounds, entry, 0.0f, m_lambdaMax)) {
            return;
        }
        internal::PrimitiveRaycast::Test(m_from, m_to, object, m_hits);
    }

    Hits& m_hits;
    btVector3 m_from;
    btVector3 m_to;
    btVector3 m_inverse;
    unsigned int m_signs[3] = {0, 0, 0};
    btScalar m_lambdaMax = 0.0f;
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

bool PhysicsWorld::Impl::TraceRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  RayHits& hits) {
    const Vector3 unit = Vector3::Normalize(direction);
    if (unit == Vector3::zero() || !(maxDistance > 0.0f)) {
        return false;
    }
    hits.from = origin;
    hits.direction = unit;
    hits.length = std::min(maxDistance, kMaxQueryDistance);
    // The dynamic tree, then the tree of boxes that stood still, as Bullet walks them.
    rayTree.Refresh(broadphase);
    RayWalk walk(ToBt(origin), ToBt(origin + unit * hits.length), hits);
    walk.Walk(rayTree, 0);
    walk.Walk(rayTree, 1);
    return true;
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
