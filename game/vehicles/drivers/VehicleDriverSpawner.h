#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::GlobalComponent {
class ControlableObjectRespawner;
}

namespace Game::Vehicle {

class DrivableVehicle;
class DummyDriver;

// Seats an NPC driver at the wheel of the vehicle that the respawner on the same object keeps out, once
// for each vehicle it spawns: a parked car with somebody in it.
class VehicleDriverSpawner : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleDriverSpawner)

public:
    // Seconds between tries to seat a driver while its pools are at their limit.
    static constexpr float RetryInterval = 2.0f;

    VehicleDriverSpawner() = default;
    // Designer values only: the seated vehicle belongs to each spawner.
    VehicleDriverSpawner(const VehicleDriverSpawner& other) : Behaviour(other), DriverPrefab(other.DriverPrefab) {}

    // A template carrying a DummyDriver.
    engine::Ref<engine::GameObject> DriverPrefab;

    // Takes a driver from the pool at the vehicle's pose, seats it and gives the vehicle the driver's side;
    // the driver leaves its seat when it goes back to its pool, and goes back with the vehicle while it
    // still sits there. None, with nothing taken, without a driver template or vehicle or when a pool of the
    // driver, its model or its seat has all its instances out.
    static engine::Ref<DummyDriver> SeatDriver(const engine::Ref<engine::GameObject>& driverPrefab,
                                               const engine::Ref<DrivableVehicle>& vehicle);

    const engine::Ref<DrivableVehicle>& SeatedVehicle() const { return seatedVehicle; }

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<GlobalComponent::ControlableObjectRespawner> respawner;
    engine::Ref<DrivableVehicle> seatedVehicle;
    float retryIn = 0.0f;
};

}  // namespace Game::Vehicle
