#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/world/traffic/PrefabDistribution.h"

namespace Game::Vehicle {
class DrivableVehicle;
class DummyDriver;
}  // namespace Game::Vehicle

namespace Game::Traffic {

// Which driver template the traffic puts into a vehicle it spawns: a weighted list per vehicle template,
// and a default for the rest.
class VehicleDriversWeight : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleDriversWeight)

public:
    struct VehicleDistribution {
        engine::Ref<Vehicle::DrivableVehicle> Vehicle;
        // Driver templates, each carrying a DummyDriver.
        PrefabDistribution Distribution;
    };

    VehicleDriversWeight() = default;
    VehicleDriversWeight(const VehicleDriversWeight&) = default;

    engine::Ref<Vehicle::DummyDriver> DefaultDriver;
    std::vector<VehicleDistribution> VehicleDistributions;

    // The driver drawn from the first row of the vehicle template; DefaultDriver when no row matches or the
    // drawn template has no driver.
    engine::Ref<Vehicle::DummyDriver> GetVehicleDriver(const engine::Ref<Vehicle::DrivableVehicle>& vehicle) const;
};

}  // namespace Game::Traffic
