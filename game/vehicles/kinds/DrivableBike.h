#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/kinds/RollLock.h"

namespace Game::Vehicle {

class BikeTrigger;

// The bicycle: pedalled by the player, who rides it on the bicycle's own rider skeleton; it deals and takes
// no contact damage, and hard contacts throw the rider off through its controller.
class DrivableBike : public DrivableVehicle {
    ENGINE_COMPONENT(DrivableBike)

public:
    DrivableBike() = default;
    // Designer values; the roll lock and the animator belong to each bicycle.
    DrivableBike(const DrivableBike& other);

    // The rider skeleton the player's skeleton is swapped onto.
    engine::Ref<engine::Transform> metarig;
    engine::Ref<engine::Transform> DriverStatPoint;
    engine::Ref<Vehicle::BikeTrigger> BikeTrigger;

    // The animator on the bicycle's object.
    engine::Ref<engine::anim::Animator> animator() const { return bikeAnimator; }
    bool RollFrozen() const { return roll.Locked(); }

    VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return true; }
    // The status is set up on the first ride.
    void Init() override {}
    // The roll lock; see RollLock.
    void ConstraintsSetup(bool isin) override { roll.SetLocked(isin); }
    void Drive(const engine::Ref<Character::CharacterController::Player>& driver) override;
    void GetOut() override;
    void OnContact(const engine::physics::Collision& collision) override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    engine::Routine HoldRoll();

    engine::Ref<engine::anim::Animator> bikeAnimator;
    RollLock roll;
};

}  // namespace Game::Vehicle
