/*
 * Wraps the common vehicle calls with what a bicycle needs: a dead status is renewed before a
 * ride, the trigger is on only between Drive and GetOut, and contacts are passed to the controller
 * as a speed. The roll lock needs both halves of each physics step: FixedUpdate runs the part
 * before it and the HoldRoll routine the part after it.
 */
#include "game/vehicles/kinds/DrivableBike.h"

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/BikeController.h"
#include "game/vehicles/controllers/BikeTrigger.h"
#include "game/vehicles/controllers/VehicleController.h"

namespace Game::Vehicle {

using engine::Ref;

DrivableBike::DrivableBike(const DrivableBike& other)
    : DrivableVehicle(other), metarig(other.metarig), DriverStatPoint(other.DriverStatPoint),
      BikeTrigger(other.BikeTrigger) {}

void DrivableBike::Awake() {
    DrivableVehicle::Awake();
    bikeAnimator = GetComponent<engine::anim::Animator>();
}

void DrivableBike::Drive(const Ref<Character::CharacterController::Player>& driver) {
    // A bicycle blown up goes back to its pool with its status dead, and its Init sets nothing up.
    if (const Ref<VehicleStatus> status = GetVehicleStatus(); status && status->IsDead())
        status->Initialization(true);
    // The status is renewed before this call so that the base class starts the ride with a live
    // one.
    DrivableVehicle::Drive(driver);
    // Without a controller the trigger is left as it was.
    if (!controller)
        return;
    if (BikeTrigger) {
        BikeTrigger->SetEnabled(true);
        BikeTrigger->Init();
    }
}

void DrivableBike::GetOut() {
    DrivableVehicle::GetOut();
    if (BikeTrigger)
        BikeTrigger->SetEnabled(false);
}

void DrivableBike::OnContact(const engine::physics::Collision& collision) {
    const Character::PlayerInteractionsManager* interactions = Character::PlayerInteractionsManager::Current();
    if (interactions == nullptr || !interactions->inVehicle || collision.contacts.empty())
        return;
    // Only the part of the velocity along the first contact's normal counts, so a glancing scrape
    // weighs less than a head-on hit: (3, 0, 4) against the normal (0, 0, 1) gives 4, not 5.
    if (const Ref<BikeController> bike = controller.As<BikeController>())
        bike->DropFromSpeed(engine::Vector3::Dot(collision.relativeVelocity, collision.contacts.front().normal));
}

void DrivableBike::OnEnable() {
    DrivableVehicle::OnEnable();
    // Started on each enable, because FixedUpdate covers only the part before the step.
    StartRoutine(HoldRoll());
}

void DrivableBike::FixedUpdate() {
    DrivableVehicle::FixedUpdate();
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        roll.BeforeStep(*body);
}

engine::Routine DrivableBike::HoldRoll() {
    while (true) {
        co_await engine::WaitForFixedUpdate();
        // The body is fetched again on each pass instead of being held across the wait, so a
        // missing one just skips that step.
        if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
            roll.AfterStep(*body);
    }
}

}  // namespace Game::Vehicle
