/*
 * Filters what enters the trigger and passes a real obstacle on as a DropFrom call to the
 * controller. Init copies the controller reference once, so it has to run again after the vehicle
 * changes controllers; with no controller, a contact passes the filters and ends without effect.
 * The layer number is looked up in Awake and shared by the instances until the static reset.
 */
#include "game/vehicles/controllers/BikeTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/VehicleController.h"

namespace Game::Vehicle {

using engine::Ref;

int32_t BikeTrigger::collisionSensorLayerNumber = -1;
const engine::StaticResetRegistrar BikeTrigger::s_reset{&BikeTrigger::ResetStatics};

void BikeTrigger::ResetStatics() {
    collisionSensorLayerNumber = -1;
}

void BikeTrigger::Awake() {
    // A negative number means not looked up yet, so later instances reuse the first one's result.
    if (collisionSensorLayerNumber < 0)
        collisionSensorLayerNumber = engine::LayerMask::NameToLayer("CollisionSensor");
}

void BikeTrigger::Init() {
    const Ref<DrivableVehicle> vehicle = gameObject().GetComponentInParent<DrivableVehicle>(true);
    controller = vehicle ? vehicle->controller : nullptr;
}

void BikeTrigger::OnTriggerEnter(engine::physics::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    if (object.GetComponentInParent<Character::CharacterController::Player>(true))
        return;
    if (object.layer() == collisionSensorLayerNumber)
        return;
    // The two-wheeler's own wheels and frame are no obstacle.
    const Ref<DrivableVehicle> own = gameObject().GetComponentInParent<DrivableVehicle>(true);
    if (own && object.transform().IsChildOf(own->transform()))
        return;
    const Character::PlayerInteractionsManager* interactions = Character::PlayerInteractionsManager::Current();
    if (interactions == nullptr || !interactions->inVehicle)
        return;
    // A contact before the controller is initialised, or while it is disabled, throws nobody off.
    if (controller && controller->IsInitialized && controller->isActiveAndEnabled())
        controller->DropFrom();
}

}  // namespace Game::Vehicle
