#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Mech {

class MechAnimationController;
class MechGunController;

// A walking war machine in the world. While driven its rotation is held, a mech controller
// walks it and a gun controller from the pool carries its two guns and its launcher.
class DrivableMech : public Vehicle::DrivableVehicle {
    ENGINE_COMPONENT(DrivableMech)

public:
    DrivableMech() = default;
    // Designer values; the gun controller belongs to each instance.
    DrivableMech(const DrivableMech& other);

    // None: the mech goes unarmed.
    engine::Ref<engine::GameObject> GunControllerPrefab;
    // The one on the same object when unset.
    engine::Ref<MechAnimationController> AnimationController;
    // The part the spider turns toward the camera's view.
    engine::Ref<engine::Transform> rotatedPart;
    engine::Ref<engine::Transform> LasergunPoint1;
    engine::Ref<engine::Transform> LasergunPoint2;
    // The launcher's muzzle; the launcher hangs under its parent.
    engine::Ref<engine::Transform> LauncherPoint1;
    // While driven and armed.
    engine::Ref<MechGunController> gunControll;

    const engine::Ref<MechGunController>& GunController() const { return gunControll; }

    void Init() override;
    void DeInit() override;
    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Mech; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    void Drive(const engine::Ref<Character::CharacterController::Player>& driver) override;
    void GetOut() override;
    // Holds the rotation (the position stays free; the animator still turns the mech), or frees it.
    void FreezeRotation(bool freeze);

private:
    void MountGuns();
    void ReturnGuns();
};

}  // namespace Game::Mech
