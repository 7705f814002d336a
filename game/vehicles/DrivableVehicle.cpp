#include "game/vehicles/DrivableVehicle.h"

#include "engine/core/GameObject.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game::Vehicle {

engine::Ref<VehicleStatus> DrivableVehicle::GetVehicleStatus() {
    if (!status)
        status = gameObject().GetComponentInChildren<VehicleStatus>(true);
    return status;
}

}  // namespace Game::Vehicle
