/*
 * Forwards static calls for settings and queries to the physics world, which is looked up afresh
 * on each call, so nothing is cached here and settings live in that world. Overloads that take a
 * Ray mostly split it into origin and direction and pass on to their vector counterparts. Line
 * casts become ray casts of limited length, and the single sphere cast and the sphere check are
 * cut down from queries that return lists.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
// Changes the world current at the time of the call; the class keeps no copy to apply to another
// one.
void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}
int Physics::defaultSolverIterations() {
    return PhysicsWorld::Get().solverIterations();
}
void Physics::SetDefaultSolverIterations(int iterations) {
    PhysicsWorld::Get().SetSolverIterations(iterations);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

// Shares its search with the overload below; the null pointer says that no hit details are wanted.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastNearestInto(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // The return value tells whether there was a hit, so check it before reading the details.
    return PhysicsWorld::Get().RaycastNearestInto(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers, false);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

// Goes straight to the world with the caller's vector, where RaycastAll returns a new one for each
// call.
int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastNonAlloc(ray.origin, ray.direction, maxDistance, layerMask, triggers,
                                               results);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The difference of the end points gives both the direction and, by its length, the reach:
    // from (0, 0, 0) to (0, 3, 4) the cast stops at 5. The direction is handed on at that length,
    // not as a unit vector.
    const Vector3 segment = end - start;
    return Raycast(start, segment, segment.magnitude(), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // Same construction as above; passing the hit picks the overload that fills it in.
    const Vector3 segment = end - start;
    return Raycast(start, segment, hit, segment.magnitude(), layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The closing flag is true here and false in SphereCastAll, since this method uses just the
    // first element of the list.
    const auto hits =
        PhysicsWorld::Get().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, true);
    // With no hit the caller's RaycastHit is left as it was, so it may still hold an earlier
    // result.
    if (hits.empty()) {
        return false;
    }
    // Results come nearest first, so the front element is the closest hit.
    hit = std::move(hits.front());
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    // Passes false for the flag that SphereCast sets, because the caller gets the whole list.
    return PhysicsWorld::Get().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers,
                                             false);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                               const Quaternion& orientation, int layerMask,
                                               QueryTriggerInteraction triggers) {
    // Takes half extents, unlike BoxCollider's full size: a box 2 units wide is given as 1.
    return PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                   int layerMask, QueryTriggerInteraction triggers) {
    // The points are the centres of the end spheres, so the volume reaches one radius beyond each:
    // points 2 apart with radius 0.5 span 3 in all.
    return PhysicsWorld::Get().OverlapCapsule(point0, point1, radius, layerMask, triggers);
}

// Gathers the full overlap list just to see whether it is empty, so it costs as much as
// OverlapSphere. The default masks differ, though: this one leaves out layer 2, while
// OverlapSphere covers all layers, so the two can disagree when called without a mask.
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

}  // namespace engine::physics
