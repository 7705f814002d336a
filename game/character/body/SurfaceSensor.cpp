#include "game/character/body/SurfaceSensor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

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
                waterHeight = waterFound ? std::max(waterHeight, height) : height;
                waterFound = true;
            }
        } else {
            currSurfaceStatePack.AboveGround = true;
            groundHeight = groundFound ? std::max(groundHeight, height) : height;
            groundFound = true;
        }
    }
    // A body in water is never above it, and keeps the surface of the volume it entered.
    if (currSurfaceStatePack.InWater)
        currSurfaceStatePack.AboveWater = false;
}

}  // namespace Game::Character
