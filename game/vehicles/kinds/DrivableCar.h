#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class SteeringWheels;

// A car: its doors open through a pooled interior part while nobody drives it, and its NPC drivers keep
// it from rolling over.
class DrivableCar : public DrivableVehicle {
    ENGINE_COMPONENT(DrivableCar)

public:
    DrivableCar() = default;
    // Designer values; the wheels, the door part and its lock belong to each car.
    DrivableCar(const DrivableCar& other);

    // The player's get-in and get-out are animated.
    bool HasEnterAnim = true;
    bool HasExitAnim = true;

    bool HasExitAnimation() const override { return HasExitAnim; }
    bool HasEnterAnimation() const override { return HasEnterAnim; }
    // Anti-roll: a torque about the forward axis against the difference of the wheels' travel.
    void ApplyStabilization(float force) override;
    void CheckLocationOnGround() override;
    // A pulled car rolls: its brakes let go.
    void OnRopeDrag() override;
    void DeInit() override;
    bool IsAbleToEnter() override;
    void Drive(const engine::Ref<Character::CharacterController::Player>& driver) override;
    // Shows the door opening through the interior part, while nobody drives. The car cannot be entered
    // during the first half of the door's time.
    void OpenVehicleDoor(VehicleDoor door, bool isGettingIn) override;

    const engine::Ref<SteeringWheels>& SteeringWheelList() const { return steeringWheels; }
    const std::vector<engine::Ref<engine::physics::WheelCollider>>& WheelColliders() const { return wheels; }
    const engine::Ref<VehicleSpecific>& OpenDoorPart() const { return vehicleSpecific; }
    bool WhileDoorOpenLock() const { return whileDoorOpenLock; }

    void Awake() override;

private:
    // The door routine: the lock goes at half the door's time, the part at its end, unless it went before.
    engine::Routine ReturnToPoolVehicleSpecific(float time, engine::Ref<VehicleSpecific> part);
    void ReturnDoorPart();

    engine::Ref<SteeringWheels> steeringWheels;
    engine::Ref<VehicleSpecific> vehicleSpecific;
    bool whileDoorOpenLock = false;
    std::vector<engine::Ref<engine::physics::WheelCollider>> wheels;
};

}  // namespace Game::Vehicle
