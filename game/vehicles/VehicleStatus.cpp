#include "game/vehicles/VehicleStatus.h"

#include "engine/core/GameObject.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

void VehicleStatus::Awake() {
    HitEntity::Awake();
    rootDrivableVehicle = gameObject().GetComponentInParent<DrivableVehicle>(true);
}

engine::Ref<HitEntity> VehicleStatus::GetVehicleDriver() const {
    return rootDrivableVehicle ? rootDrivableVehicle->CurrentDriver : engine::Ref<HitEntity>();
}

}  // namespace Game::Vehicle
