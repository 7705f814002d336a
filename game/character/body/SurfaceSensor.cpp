/*
 * Finds the ground and water heights below a body by casting a ray down in each check, with a
 * swept ball as the fallback for ground. The inherited trigger count settles InWater first, and
 * that flag decides whether ray hits may move waterHeight. A check that finds nothing clears the
 * flags but leaves the heights as they were. Awake has to come before the first check, because it
 * sizes the buffer the ray writes its hits into.
 */
#include "game/character/body/SurfaceSensor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"

namespace Game::Character {

using engine::physics::Physics;

void SurfaceSensor::Awake() {
    WaterSensor::Awake();
    groundHeight = waterHeight;
    currentHits.resize(MaxHits);
    surfaceRaycastHits.reserve(MaxHits);
}

void SurfaceSensor::FixedUpdate() {
    CheckSurface();
}

void SurfaceSensor::CheckSurface() {
    currSurfaceStatePack.InWater = waterTriggersCount > 0;
    const engine::Ray down(transform().position() + TransformPositionOffset, engine::Vector3::down());
    const int count = Physics::RaycastNonAlloc(down, currentHits, CheckingRayLenght, SurfaceLayerMask,
                                               engine::physics::QueryTriggerInteraction::Collide);
    // Only the first count entries belong to this cast; those behind them are left from earlier
    // ones.
    surfaceRaycastHits.assign(currentHits.begin(), currentHits.begin() + count);

    currSurfaceStatePack.AboveGround = false;
    currSurfaceStatePack.AboveWater = false;
    const int water = WaterLayer();
    bool waterFound = false;
    bool groundFound = false;
    for (const engine::physics::RaycastHit& hit : surfaceRaycastHits) {
        const float height = hit.point.y;
        if (hit.collider->gameObject().layer() == water) {
            currSurfaceStatePack.AboveWater = true;
            if (!currSurfaceStatePack.InWater) {
                // The first hit replaces the old height and later ones can only raise it, so hits
                // at 2.0 and 3.5 give 3.5 in either order.
                waterHeight = waterFound ? std::max(waterHeight, height) : height;
                waterFound = true;
            }
        } else {
            currSurfaceStatePack.AboveGround = true;
            groundHeight = groundFound ? std::max(groundHeight, height) : height;
            groundFound = true;
        }
    }
    if (!groundFound && FootRadius > 0.0f)
        FindGroundUnderTheFoot(down.origin);
    // A body in water is never above it, and keeps the surface of the volume it entered.
    if (currSurfaceStatePack.InWater)
        currSurfaceStatePack.AboveWater = false;
}

void SurfaceSensor::FindGroundUnderTheFoot(const engine::Vector3& rayOrigin) {
    // Raised by its radius, the ball's lowest point starts where the ray starts and ends where it ends.
    const engine::Vector3 origin = rayOrigin + engine::Vector3::up() * FootRadius;
    // Without the water bit a water surface cannot pass for ground here.
    const int ground = SurfaceLayerMask & ~(1 << WaterLayer());
    engine::physics::RaycastHit hit;
    // With a ray from y 1, radius 0.3 and length 3, the ball's centre moves from 1.3 to -1.7 and
    // its lowest point from 1 to -2.
    if (!Physics::SphereCast(origin, FootRadius, engine::Vector3::down(), hit, CheckingRayLenght, ground,
                             engine::physics::QueryTriggerInteraction::Ignore))
        return;
    currSurfaceStatePack.AboveGround = true;
    groundHeight = hit.point.y;
}

}  // namespace Game::Character
