/*
 * Finds the outline's box collider and vehicle on demand and keeps what it finds; an empty result
 * is not remembered, so the next call searches again.
 */
#include "game/vehicles/VehicleSource.h"

#include "engine/core/GameObject.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

engine::Ref<engine::physics::BoxCollider> VehicleSource::SourceCollider() {
    if (!sourceCollider)
        sourceCollider = GetComponent<engine::physics::BoxCollider>();
    return sourceCollider;
}

engine::Ref<DrivableVehicle> VehicleSource::RootVehicle() {
    if (!owner)
        owner = gameObject().GetComponentInParent<DrivableVehicle>(true);
    return owner;
}

}  // namespace Game::Vehicle
