#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/kinds/RollLock.h"

namespace Game::Vehicle {

class BikeTrigger;

// The motorbike: its roll is held while someone rides it, it banks into its turns through its controller,
// and hard contacts throw its rider off.
class DrivableMotorcycle : public DrivableVehicle {
    ENGINE_COMPONENT(DrivableMotorcycle)

public:
    // Metres per second of impact along the contact normal above which an NPC rider falls off.
    static constexpr float SpeedForDrop = 5.0f;
    static constexpr float DamageForDropMultipler = 0.003f;
    // Newton-metres on every wheel when the motorbike stops.
    static constexpr float StopBrakeTorque = 400.0f;

    DrivableMotorcycle() = default;
    // Designer values; the roll lock and the animator belong to each motorbike.
    DrivableMotorcycle(const DrivableMotorcycle& other);

    engine::Ref<engine::Transform> DriverStatPoint;
    engine::Ref<Vehicle::BikeTrigger> BikeTrigger;

    // The animator on the motorbike's object.
    engine::Ref<engine::anim::Animator> animator() const { return bikeAnimator; }
    bool RollFrozen() const { return roll.Locked(); }

    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
    bool HasExitAnimation() const override { return true; }
    bool HasEnterAnimation() const override { return true; }
    bool IsControlsPlayerAnimations() const override { return false; }
    void ApplyStabilization(float /*force*/) override {}
    // The rope pulls the motorbike: an NPC rider is knocked off first.
    void OnRopeDrag() override;
    // An NPC rider hit in the seat falls off, pushed away from the attacker.
    void OnDriverStatusDamageEvent(float damage, const engine::Ref<HitEntity>& owner) override;
    void SetDummyDriver(const engine::Ref<Game::Vehicle::DummyDriver>& driver) override;
    void Init() override;
    bool IsAbleToEnter() override;
    // The roll lock; see RollLock.
    void ConstraintsSetup(bool isin) override { roll.SetLocked(isin); }
    void Drive(const engine::Ref<Character::CharacterController::Player>& driver) override;
    // The lean: the traffic driver passes its wheel's steer angle.
    void SteerStabilization(float steer) override;
    void GetOut() override;
    void StopVehicle() override;
    void OnContact(const engine::physics::Collision& collision) override;
    // True only when both sides are blocked; the offset leads to the free side, or above the motorbike.
    bool IsDoorBlockedOffset(int32_t blockedLayerMask, const engine::Ref<engine::Transform>& driver,
                             engine::Vector3& offset, bool horizontalCheckOnly) override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void ReleaseBody();
    bool NpcRides() const;
    // The NPC rider falls off as a ragdoll and the motorbike is let go.
    void DropRider(const engine::Ref<HitEntity>& disturber, const engine::Vector3& direction, bool canWakeUp);

    engine::Routine HoldRoll();

    engine::Ref<engine::anim::Animator> bikeAnimator;
    RollLock roll;
};

}  // namespace Game::Vehicle
