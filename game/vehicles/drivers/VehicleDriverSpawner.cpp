/*
 * Polls the respawner on physics steps and, when it holds a vehicle not yet handled, takes a
 * pooled driver, seats it and copies its faction to the vehicle. Awake has to find the respawner
 * first, or FixedUpdate does nothing. The remembered vehicle keeps this to one seating per spawn,
 * and a countdown spaces out the tries after a failure. Leaving the seat is not polled: SeatDriver
 * registers callbacks with the pool that undo the seating when the driver or the vehicle goes
 * back.
 */
#include "game/vehicles/drivers/VehicleDriverSpawner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/world/respawn/ControlableObjectRespawner.h"

namespace Game::Vehicle {

using engine::GameObject;
using engine::Ref;
using GlobalComponent::PoolEventProcessor;
using GlobalComponent::PoolManager;

Ref<DummyDriver> VehicleDriverSpawner::SeatDriver(const Ref<GameObject>& driverPrefab,
                                                  const Ref<DrivableVehicle>& vehicle) {
    if (!driverPrefab || !vehicle)
        return nullptr;
    PoolManager& pool = PoolManager::Instance();
    const engine::Transform& at = vehicle->transform();
    const Ref<GameObject> taken = pool.TryGetFromPool(driverPrefab, at.position(), at.rotation());
    const Ref<DummyDriver> driver = taken ? taken->GetComponent<DummyDriver>() : nullptr;
    // An instance without a DummyDriver still counts as taken, so it has to be handed back before
    // giving up.
    if (!driver) {
        if (taken)
            pool.ReturnToPool(taken);
        return nullptr;
    }
    driver->transform().SetParent(engine::MakeRef(vehicle->transform()));
    // Both callbacks are registered only after this succeeds, so a refused driver goes back
    // without DeInitDriver being called from here.
    if (!driver->InitDriver(vehicle)) {
        pool.ReturnToPool(taken);
        return nullptr;
    }
    const Ref<VehicleStatus> status = vehicle->GetVehicleStatus();
    if (status && driver->DriverStatus)
        status->Faction = driver->DriverStatus->Faction;
    pool.AddBeforeReturnEvent(taken, PoolEventProcessor::PoolEvent::Lambda(driver, [driver](const Ref<GameObject>&) {
                                  driver->DeInitDriver();
                              }));
    pool.AddBeforeReturnEvent(engine::MakeRef(vehicle->gameObject()),
                              PoolEventProcessor::PoolEvent::Lambda(vehicle, [vehicle, driver](const Ref<GameObject>&) {
                                  // The parent check skips a driver that has since been moved off
                                  // this vehicle.
                                  if (driver && driver->transform().parent() == engine::MakeRef(vehicle->transform()))
                                      PoolManager::Instance().ReturnToPool(driver);
                                  // With another driver recorded the faction stays; otherwise it
                                  // is reset, so the pooled vehicle does not carry the old side
                                  // into its next use.
                                  if (vehicle->CurrentDriver)
                                      return;
                                  if (const Ref<VehicleStatus> seatStatus = vehicle->GetVehicleStatus())
                                      seatStatus->Faction = ::Faction::NoneFaction;
                              }));
    return driver;
}

void VehicleDriverSpawner::Awake() {
    respawner = GetComponent<GlobalComponent::ControlableObjectRespawner>();
}

// A ref comparison a step: the respawner hands its vehicle out at its own start, in whatever order the
// two start.
void VehicleDriverSpawner::FixedUpdate() {
    if (!respawner)
        return;
    const Ref<GameObject> spawned = respawner->GetControlledObject();
    if (!spawned) {
        // Forgetting the vehicle lets the same pooled object count as new when the respawner hands
        // it out again.
        seatedVehicle = nullptr;
        return;
    }
    if (seatedVehicle && &seatedVehicle->gameObject() == spawned.Get())
        return;
    // A pool at its limit seats nobody now; the vehicle waits a while for its driver, not a step.
    if (retryIn > 0.0f) {
        retryIn -= engine::Time::fixedDeltaTime();
        return;
    }
    const Ref<DrivableVehicle> vehicle = spawned->GetComponent<DrivableVehicle>();
    // A vehicle is also marked as handled when there is no driver template, so the delay applies
    // only after a failed SeatDriver call.
    if (!DriverPrefab || !vehicle || SeatDriver(DriverPrefab, vehicle))
        seatedVehicle = vehicle;
    else
        retryIn = RetryInterval;
}

}  // namespace Game::Vehicle
