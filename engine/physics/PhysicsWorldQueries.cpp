/*
 * Answers ray, sphere-cast and overlap queries on the physics world. Each public query calls
 * SyncStructure first, turns the layer mask and trigger choice into a QueryFilter, and hands both
 * geometry and filter to an Impl method. Rays walk the two trees of rayTree, while sphere casts
 * and overlaps go through Bullet's own sweep and contact tests. In each case a local hits object
 * carries the filter in and the findings out. Ray queries also change state kept between calls,
 * rayTree and keptRayHits, so two of them must not run at once on one world.
 */
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/RayBatchWalk.h"
#include "engine/physics/internal/RayTree.h"
#include "engine/physics/internal/RayWalk.h"

namespace engine::physics {

namespace {

// Bullet cannot cast infinite rays.
constexpr float kMaxQueryDistance = 1.0e5f;

// Sets `hits` up for the ray; false for a ray of no length or direction.
template <class Hits>
[[gnu::always_inline]] inline bool Aim(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       Hits& hits) {
    const Vector3 unit = Vector3::Normalize(direction);
    // The test is written as a negated "greater than" so that a NaN distance is refused as well;
    // `maxDistance <= 0` would let it through.
    if (unit == Vector3::zero() || !(maxDistance > 0.0f)) {
        return false;
    }
    hits.from = origin;
    hits.direction = unit;
    // An infinite distance becomes 100000 here, and 50 stays 50. Colliders beyond the cap are not
    // found.
    hits.length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

// The walk along the ray `hits` was aimed at.
template <class Hits>
[[gnu::always_inline]] inline internal::RayWalk<Hits> WalkOf(Hits& hits) {
    // Needs an Aim that returned true, since the end point is built from what it stored. The walk
    // reports into `hits` itself, so that object must stay in place until the walk is over.
    return internal::RayWalk(ToBt(hits.from), ToBt(hits.from + hits.direction * hits.length), hits);
}

// Up to N objects made in place one after another, as many as a call needs, and unmade with it.
template <class T, size_t N>
class MadeInPlace {
public:
    MadeInPlace() = default;
    // A copy would share the raw bytes of the objects and then destroy them a second time.
    MadeInPlace(const MadeInPlace&) = delete;
    MadeInPlace& operator=(const MadeInPlace&) = delete;
    // Destroys just the objects that were made, first to last; the remaining bytes never held a T.
    ~MadeInPlace() {
        for (T& item : Items()) {
            item.~T();
        }
    }

    // The storage never moves, so the returned reference holds for as long as this holder lives.
    // The assert is gone in release builds, which leaves it to the caller to make no more than N.
    template <class... Args>
    T& Make(Args&&... args) {
        assert(m_made < N);
        return *::new (static_cast<void*>(m_bytes.data() + m_made++ * sizeof(T))) T(std::forward<Args>(args)...);
    }
    // Covers the objects made so far; a span taken before a later Make does not include the new
    // one. The launder is there because the storage is declared as bytes, not as T.
    std::span<T> Items() {
        return {std::launder(reinterpret_cast<T*>(m_bytes.data())), m_made};
    }

private:
    // A byte array alone is aligned to 1, so T's alignment has to be asked for. The bytes are left
    // unset, which is what keeps unused places free of cost.
    alignas(T) std::array<std::byte, N * sizeof(T)> m_bytes;
    // Both the index of the next free place and the number of objects to destroy.
    size_t m_made = 0;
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
    // Null when the collider has no moving body, so callers must test it before use.
    hit.rigidbody = Ref<Rigidbody>(MovingBodyOf(collider));
    hit.isTrigger = collider.isTrigger;
    return hit;
}

// Puts the nearest hit first. Callers that cut the list short rely on this order.
void PhysicsWorld::Impl::SortHits(std::vector<RaycastHit>& hits) {
    const auto nearer = [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        // Hits at the same distance go by collider id, so their order does not hang on the order
        // in which the trees were walked.
        return a.collider.id().Packed() < b.collider.id().Packed();
    };
    // A ray meets a few colliders: sorted in place, stably as the longer lists are, without the buffer
    // a stable sort takes.
    constexpr size_t kSortedInPlace = 32;
    if (hits.size() > kSortedInPlace) {
        std::stable_sort(hits.begin(), hits.end(), nearer);
        return;
    }
    // An insertion sort: everything before i is already in order. The comparison is strict, so j
    // stops at an equal hit and equals keep their order.
    for (size_t i = 1; i < hits.size(); ++i) {
        size_t j = i;
        while (j > 0 && nearer(hits[i], hits[j - 1])) {
            --j;
        }
        if (j != i) {
            // Moves hit i down to j and shifts those between up by one. With distances 1, 4, 6, 3
            // and i = 3, j ends at 1 and the result is 1, 3, 4, 6.
            std::rotate(hits.begin() + static_cast<std::ptrdiff_t>(j), hits.begin() + static_cast<std::ptrdiff_t>(i),
                        hits.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
}

// The caller sets the filter and nearestOnly before the call. A false return means the ray could
// not be aimed and `hits` is untouched; true means only that the walk was made, not that it met
// something.
bool PhysicsWorld::Impl::TraceRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  RayHits& hits) {
    if (!Aim(origin, direction, maxDistance, hits)) {
        return false;
    }
    // The dynamic tree, then the tree of boxes that stood still, as Bullet walks them.
    rayTree.Refresh(broadphase);
    internal::RayWalk walk = WalkOf(hits);
    // One walk and one hits object serve both trees, so what comes out is the result over both.
    walk.Walk(rayTree, 0);
    walk.Walk(rayTree, 1);
    return true;
}

// Casts up to kRayBatch wheel rays together, each from its anchor against its up direction, and
// writes the `hit` of every cast. All rays share the one filter, so the caller groups casts that
// agree on it.
void PhysicsWorld::Impl::CastWheelRays(std::span<WheelCast> casts, const QueryFilter& filter) {
    static_assert(kRayBatch <= internal::RayBatchWalk<RayHits>::kMaxRays);
    assert(casts.size() <= kRayBatch);
    // Made only for the rays there are; a ray of no length or direction leaves its callback to the next.
    MadeInPlace<RayHits, kRayBatch> hits;
    // Declared after `hits` so that the walks are destroyed before the objects they report into.
    MadeInPlace<internal::RayWalk<RayHits>, kRayBatch> walks;
    // Where each aimed ray's walk is in the batch.
    std::array<size_t, kRayBatch> aimed;
    RayHits* spare = nullptr;
    for (size_t i = 0; i < casts.size(); ++i) {
        WheelCast& cast = casts[i];
        // Reusing the spare keeps hits and walks in step: the object at k belongs to walk k. If
        // the second of three casts has no length, the third takes over its object, and `aimed`
        // holds 0 and 2. Should the last cast fail, one object is left over past the last walk and
        // is not read.
        RayHits& own = spare != nullptr ? *spare : hits.Make();
        spare = nullptr;
        own.filter = filter;
        own.nearestOnly = true;
        if (Aim(cast.anchor, -cast.up, cast.rayLength, own)) {
            // Read before Make, so the size is the index of the walk about to be added.
            aimed[walks.Items().size()] = i;
            walks.Make(WalkOf(own));
        } else {
            // Clears whatever the cast held, since no walk will write to it.
            cast.hit = NearestHit{};
            spare = &own;
        }
    }
    const std::span<internal::RayWalk<RayHits>> walking = walks.Items();
    if (walking.empty()) {
        return;
    }
    // Layers and the trigger choice go to the batch once for all rays; the ignored body stays in
    // each ray's own filter.
    internal::RayBatchWalk batch(walking, filter.layers, filter.hitTriggers);
    batch.Walk(rayTree, broadphase, 0);
    batch.Walk(rayTree, broadphase, 1);
    const std::span<RayHits> made = hits.Items();
    for (size_t k = 0; k < walking.size(); ++k) {
        const RayHits& own = made[k];
        // The collider stays null when the ray met nothing, which DriveWheel reads as a wheel in
        // the air.
        casts[aimed[k]].hit = {own.nearest, own.nearestPoint, own.nearestNormal, own.nearestDistance};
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

// Gives a single hit rather than a list, for callers that want no vector. A ray that cannot be
// aimed gives nullopt.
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

// Fills the front of `results` and returns how many were written. The vector is never resized and
// entries past the count keep their old contents. With five hits and room for three, the three
// nearest are stored and 3 is returned.
int PhysicsWorld::Impl::CastRayInto(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    const QueryFilter& filter, std::vector<RaycastHit>& results) {
    RayHits hits;
    hits.filter = filter;
    // Borrows the buffer of the last call, so its capacity is used again; the clear drops the old
    // hits but keeps the memory.
    hits.hits = std::move(keptRayHits);
    hits.hits.clear();
    size_t count = 0;
    if (TraceRay(origin, direction, maxDistance, hits)) {
        // Sorting must come before the cut, or nearer hits could be the ones dropped.
        SortHits(hits.hits);
        count = std::min(hits.hits.size(), results.size());
        std::copy_n(hits.hits.begin(), count, results.begin());
    }
    // Given back even when the ray could not be aimed, otherwise the capacity would be lost. The
    // hits stay in it until the next call.
    keptRayHits = std::move(hits.hits);
    return static_cast<int>(count);
}

std::vector<RaycastHit> PhysicsWorld::Impl::CastSphere(const Vector3& origin, float radius,
                                                       const Vector3& direction, float maxDistance,
                                                       const QueryFilter& filter, bool nearestOnly) {
    const Vector3 unit = Vector3::Normalize(direction);
    // A sphere without a positive radius finds nothing; it does not fall back to a ray.
    if (unit == Vector3::zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) {
        return {};
    }
    SweepHits hits;
    hits.filter = filter;
    // Bullet reports a sweep hit as a fraction of the path, so this length and the end point below
    // must come from the same number.
    hits.length = std::min(maxDistance, kMaxQueryDistance);
    hits.nearestOnly = nearestOnly;
    const btSphereShape sphere(radius);
    // A sphere looks the same however it is turned, so no rotation is needed. The path is that of
    // its centre.
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * hits.length));
    world.convexSweepTest(&sphere, from, to, hits);
    return hits.TakeHits();
}

// Tests a temporary object that is never added to the world. The shape stays the caller's and has
// to live only through the call.
std::vector<Ref<Collider>> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose,
                                                       const QueryFilter& filter) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapHits hits;
    hits.filter = filter;
    hits.query = &query;
    world.contactTest(&query, hits);
    // A collider can be reported once for each contact point. Sorting by id brings the repeats
    // together, as std::unique needs, and gives an order that does not depend on addresses.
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
    // A zero or negative radius becomes a tiny sphere, so the query acts as a point test instead
    // of finding nothing as CastSphere does.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return m->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), filter);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                    const Quaternion& orientation, int layerMask,
                                                    QueryTriggerInteraction triggers) const {
    SyncStructure();
    const auto filter = Impl::QueryFilter::Of(layerMask, triggers, m_queriesHitTriggers);
    // Negative half extents count as their positive size.
    const btVector3 half(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
    btBoxShape box(half);
    // Bullet keeps a box's margin inside its half extents, so a thin box needs a smaller one to
    // leave a core. A smallest half extent of 0.02 gives 0.01, and 1 gives 0.04.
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
    // Bullet's capsule height is the distance between the cap centres, without the caps, so the
    // length goes in as it is. Points 2 apart with radius 0.5 make a capsule 3 long.
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    // The capsule stands along Y and is turned onto the axis. Points that coincide give no
    // direction, and the shape is then a sphere that needs none.
    const Quaternion rotation =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis) : Quaternion::identity();
    return m->Overlap(capsule, ToBt((point0 + point1) * 0.5f, rotation), filter);
}

}  // namespace engine::physics
