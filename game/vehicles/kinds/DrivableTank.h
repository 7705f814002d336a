#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class TankGunController;

// The tank: tracked, entered through its hatch without a walk or an animation, with a turret gun taken from
// the pool for each drive, and heavy enough to crush the NPCs it runs into.
class DrivableTank : public DrivableVehicle {
    ENGINE_COMPONENT(DrivableTank)

public:
    // Damage to an NPC per contact at an impact speed of at least SpeedForImpact.
    static constexpr float CrushDamage = 100.0f;

    engine::Ref<TankGunController> GunController;
    // Road-wheel models, wheel colliders, idler gears and track bones per side, index-aligned; the tank
    // controller and the gun read them.
    std::vector<engine::Ref<engine::Transform>> WheelTransformLeft;
    std::vector<engine::Ref<engine::Transform>> WheelTransformsRight;
    std::vector<engine::Ref<engine::physics::WheelCollider>> WheelCollidersLeft;
    std::vector<engine::Ref<engine::physics::WheelCollider>> WheelCollidersRight;
    std::vector<engine::Ref<engine::Transform>> UselessGearTransformsLeft;
    std::vector<engine::Ref<engine::Transform>> UselessGearTransformsRight;
    std::vector<engine::Ref<engine::Transform>> TrackBoneTransformsLeft;
    std::vector<engine::Ref<engine::Transform>> TrackBoneTransformsRight;
    engine::Ref<engine::render::Renderer> TrackObjectLeft;
    engine::Ref<engine::render::Renderer> TrackObjectRight;
    engine::Ref<engine::GameObject> ExhaustGasPoint;
    // The turret (with its rigid body and hinge), the barrel and the muzzle point.
    engine::Ref<engine::GameObject> Tower;
    engine::Ref<engine::GameObject> MainGun;
    engine::Ref<engine::GameObject> MainGunOut;
    // The gun of the current drive.
    engine::Ref<TankGunController> gunControll;

    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return false; }

    void DeInit() override;
    void Drive(const engine::Ref<Character::CharacterController::Player>& driver) override;
    void GetOut() override;
    void OnContactSpecific(const engine::physics::Collision& collision) override;

private:
    void TakeGun(const engine::Ref<HitEntity>& driver);
    void ReturnGun();
};

}  // namespace Game::Vehicle
