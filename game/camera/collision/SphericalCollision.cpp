/*
 * Measures the free distance with a swept sphere, or with a thin ray if solid geometry already
 * overlaps the sphere's start, and passes the sorted hits to WalkHits.
 */
#include "game/camera/collision/SphericalCollision.h"

#include "engine/physics/Physics.h"
#include "game/camera/config/Config.h"

namespace Game::Character::CollisionSystem {

using engine::physics::Physics;

float SphericalCollision::Process(const engine::Vector3& cameraTarget, const engine::Vector3& cameraDir,
                                  float distance) {
    const float radius = config->GetFloat("SphereCastRadius");
    const float tolerance = config->GetFloat("SphereCastTolerance");
    // Starting one radius in front makes the hit distance equal the reach of the sphere's leading
    // edge behind the look-at point: with radius 0.5 and a hit at 2, the centre is 1.5 behind and
    // the edge 2.
    ray.origin = cameraTarget + cameraDir * radius;
    ray.direction = -cameraDir;

    const std::string ignoreTag = IgnoreTag();
    const std::string transparentTag = TransparentTag();
    bool startsInSolid = false;
    for (const auto& collider : Physics::OverlapSphere(ray.origin, radius, Physics::kDefaultRaycastLayers)) {
        // Triggers, ignored and see-through colliders may overlap the start without forcing the
        // ray.
        if (collider &&
            GetCollisionClass(*collider, ignoreTag, transparentTag) == CollisionClass::Collision) {
            startsInSolid = true;
            break;
        }
    }
    if (startsInSolid) {
        ray.origin = ray.origin + cameraDir * radius;
        hits = Physics::RaycastAll(ray, tolerance + (distance - radius));
    } else {
        hits = Physics::SphereCastAll(ray, radius, radius + distance);
    }
    SortNearestFirst(hits);
    return WalkHits(hits, tolerance, 0.0f, distance);
}

}  // namespace Game::Character::CollisionSystem
