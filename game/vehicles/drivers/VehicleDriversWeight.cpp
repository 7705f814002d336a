/*
 * Picks a driver template by finding the vehicle's row, drawing once from its distribution and
 * falling back to the default, so the result is null only when DefaultDriver is empty.
 */
#include "game/vehicles/drivers/VehicleDriversWeight.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/scenes/GameManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/drivers/DummyDriver.h"

namespace Game::Traffic {

using engine::Ref;

Ref<Vehicle::DummyDriver> VehicleDriversWeight::GetVehicleDriver(const Ref<Vehicle::DrivableVehicle>& vehicle) const {
    for (const VehicleDistribution& row : VehicleDistributions) {
        // The null check keeps a missing vehicle from matching a row whose own Vehicle is empty.
        if (!vehicle || row.Vehicle != vehicle)
            continue;
        const Ref<engine::GameObject> drawn = row.Distribution.GetRandomPrefab();
        if (const Ref<Vehicle::DummyDriver> driver = drawn ? drawn->GetComponent<Vehicle::DummyDriver>() : nullptr)
            return driver;
        // The search ends at the first match: a later row for the same vehicle is not consulted,
        // and a failed draw is not repeated.
        break;
    }
    if (Managers::GameManager::ShowDebugs)
        engine::Log::Info("Driver for '" + (vehicle ? vehicle->gameObject().name() : std::string()) + "' not find");
    return DefaultDriver;
}

}  // namespace Game::Traffic
