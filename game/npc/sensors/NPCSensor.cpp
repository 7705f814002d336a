/*
 * Turns trigger contacts into targets for the fighting controller. Entering colliders are searched
 * upwards for an entity and for a vehicle, which may add several targets from one contact; leaving
 * ones remove the entity found the same way. Both directions apply the same filter and do nothing
 * unless the controller is initialised.
 */
#include "game/npc/sensors/NPCSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/character/damage/HitEntity.h"
#include "game/core/scenes/GameManager.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game::Enemy {

using engine::Ref;

// A trigger can fire while the controller is not in use, before its Init or after its DeInit; such
// contacts are dropped.
bool NPCSensor::Listening() const {
    return SmartNpcController && SmartNpcController->IsInited();
}

void NPCSensor::OnTriggerEnter(engine::physics::Collider& other) {
    // Sensor volumes of other bodies reach far beyond the bodies: only solid colliders are seen.
    if (!Listening() || other.isTrigger)
        return;
    const engine::GameObject& object = other.gameObject();
    if (const Ref<HitEntity> entity = object.GetComponentInParent<HitEntity>(true))
        SmartNpcController->AddTarget(entity, false);
    const Ref<Vehicle::DrivableVehicle> vehicle = object.GetComponentInParent<Vehicle::DrivableVehicle>(true);
    if (!vehicle)
        return;
    const Ref<Vehicle::VehicleStatus> status = vehicle->GetVehicleStatus();
    if (vehicle->CurrentDriver) {
        // An armoured vehicle shields its driver: the vehicle itself is the target then.
        const bool driverIsVulnerable = !status || !status->IsArmored;
        if (driverIsVulnerable)
            SmartNpcController->AddTarget(vehicle->CurrentDriver, true);
        else
            SmartNpcController->AddTarget(status, false);
    }
    if (SmartNpcController->VehiclesAsTargets) {
        if (!status && SmartNpcController->DebugLog && Managers::GameManager::ShowDebugs)
            engine::Log::Info("NPCSensor: the vehicle '" + vehicle->gameObject().name() + "' has no status");
        SmartNpcController->AddTarget(status, true);
    }
}

// A solid collider with no entity above it changes nothing.
void NPCSensor::OnTriggerExit(engine::physics::Collider& other) {
    if (!Listening() || other.isTrigger)
        return;
    const Ref<HitEntity> entity = other.gameObject().GetComponentInParent<HitEntity>(true);
    if (!entity)
        return;
    SmartNpcController->RemoveTarget(entity, true);
    if (DebugLog && Managers::GameManager::ShowDebugs)
        engine::Log::Info("NPCSensor: lost " + entity->gameObject().name());
}

}  // namespace Game::Enemy
