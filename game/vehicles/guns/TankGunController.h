#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"

class HitEntity;

namespace Game::Weapons {
class RangeWeaponProjectile;
class Weapon;
}  // namespace Game::Weapons

namespace Game::Vehicle {

class DrivableTank;
class TankController;

// The tank's pooled turret gun. It turns the hinged turret towards the point under the crosshair, slews the
// barrel within its elevation limits, fires the main gun while "Fire" is held, kicks the turret back with
// each shell and shows the reload on the tank panel's indicator.
class TankGunController : public engine::Behaviour {
    ENGINE_COMPONENT(TankGunController)

public:
    static constexpr const char* ShootStateName = "Fire";

    TankGunController() = default;
    // A template's links are empty, so a copy takes them as they are.
    TankGunController(const TankGunController& other) = default;

    // The main gun: an object with a RangeWeaponProjectile.
    engine::Ref<engine::GameObject> LauncherPrefab;
    // Velocity change of the turret per shot, backwards.
    int32_t FirekickForce = 500;
    // Turret torque at a right-angle aim difference.
    int32_t RotationTorque = 100;
    int32_t MainGunSlerpSpeed = 5;
    // Radians per second.
    float MaximumAngularVelocity = 1.0f;
    // Degrees each way of the turret's hinge.
    int32_t MaximumRotaitonLimit = 160;
    // Degrees: the largest depression and elevation of the barrel.
    float MinElevationLimit = 10.0f;
    float MaxElevationLimit = 25.0f;
    bool UseLimitsForRotation = true;

    // Copied from the tank at Init.
    engine::Ref<engine::GameObject> Tower;
    engine::Ref<engine::GameObject> MainGun;
    engine::Ref<engine::GameObject> MainGunOut;

    const engine::Ref<Weapons::RangeWeaponProjectile>& TankWeapon() const { return tankWeapon; }
    // The last aim difference, -1 .. 1.
    float InputSteer() const { return inputSteer; }

    void Init(const engine::Ref<DrivableTank>& drivableTank, const engine::Ref<HitEntity>& driver);
    void DeInit();
    // One physics step's turn of the turret and slew of the barrel towards the world point.
    void AimAt(const engine::Vector3& target);

    void Update() override;
    void FixedUpdate() override;

private:
    bool EngineEnabled() const;
    void OnAttack(const engine::Ref<Weapons::Weapon>& weapon);
    void LimitBarrel();
    void ShowReload();

    engine::Ref<engine::physics::Rigidbody> rigidBody;
    engine::Ref<Weapons::RangeWeaponProjectile> tankWeapon;
    engine::Ref<engine::physics::HingeJoint> joint;
    engine::physics::JointLimits jointRotationLimit;
    float inputSteer = 0.0f;
    engine::Ref<engine::ui::Image> shootIndicator;
    engine::Ref<TankController> currTankController;
    engine::Ref<DrivableTank> tank;
    uint64_t attackToken = 0;
};

}  // namespace Game::Vehicle
