#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/collision/IgnoreCollision.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Vehicle {

class DrivableVehicle;

// The part of a vehicle that can be hurt: hits of weapons, explosions, collisions and its own fire land
// here. It smokes more as its health falls, burns at the last stage, offers the player a repair of the
// player's own car before the last stage, hands hits on the transformer's car form to the robot, and when it
// dies kills its driver, leaves a flung wreck and an explosion, and sends its vehicle back to the pool. It
// also marks the vehicle's colliders so that the camera passes through them while someone drives.
class VehicleStatus : public HitEntity {
    ENGINE_COMPONENT(VehicleStatus)

public:
    enum class SmokeState : int32_t { None = 0, Low = 1, Medium = 2, Critical = 3 };

    struct Smoke {
        VehicleStatus::SmokeState SmokeState = SmokeState::None;
        engine::Ref<engine::GameObject> SmokeParticle;
    };

    // In tenths of the health, tried in this order: above 7 no smoke, above 5 low, above 2 medium, above 0
    // critical. Whole tenths, so that a stored fraction never lands a hair off its band.
    static constexpr std::array<std::pair<int32_t, SmokeState>, 4> SmokeRates{{
        {7, SmokeState::None},
        {5, SmokeState::Low},
        {2, SmokeState::Medium},
        {0, SmokeState::Critical},
    }};
    // The upward force on a new wreck and the bound of its random torque.
    static constexpr float DeadVelocity = 250000.0f;
    // The sideways force on each body part of a player killed inside.
    static constexpr float CorpseVelocityPower = 10.0f;
    // The fire's hit, and seconds between two.
    static constexpr float BurnDamage = 10.0f;
    static constexpr float BurnPeriod = 1.0f;

    VehicleStatus() = default;
    // Designer values; the markers, smoke and fire belong to each vehicle.
    VehicleStatus(const VehicleStatus& other);

    // The vehicle protects its driver.
    bool IsArmored = false;
    // Further colliders of the vehicle that the camera passes through while someone drives.
    std::vector<engine::Ref<engine::physics::Collider>> AdditionalColliders;
    // The wreck that replaces the vehicle.
    engine::Ref<engine::GameObject> DestroyReplace;
    // World-space offset of the wreck from the vehicle.
    engine::Vector3 DestroyOffset;
    // Where smoke is attached; without it the vehicle never smokes.
    engine::Ref<engine::GameObject> SmokePoint;
    std::vector<Smoke> CarSmokes;
    // The explosion set off when the vehicle dies.
    engine::Ref<engine::GameObject> Explosion;
    // Seconds the wreck lies.
    float ReplacementDestroyTime = 5.0f;

    engine::Ref<DrivableVehicle> rootDrivableVehicle;
    engine::Ref<engine::GameObject> rootObject;
    SmokeState currentSmokeState = SmokeState::None;
    engine::Ref<engine::GameObject> destroyedObject;
    engine::Ref<engine::GameObject> currentSmoke;
    std::vector<engine::Ref<engine::render::ParticleSystem>> currentSmokeParticleSystems;
    bool burned = false;

    // The health in whole tenths, halves rounded towards zero (75 % is 7, 25 % is 2).
    int32_t HealthTenths() const;
    float HealthProcent() const { return static_cast<float>(HealthTenths()) / 10.0f; }
    // The state of the first band below the tenths; at 0 or less the current state stays.
    SmokeState CalculateSmokeState(int32_t tenths) const;

    // The vehicle's current driver-seat status; none when nobody drives.
    engine::Ref<HitEntity> GetVehicleDriver() const;
    engine::Ref<DrivableVehicle> RootVehicle() const { return rootDrivableVehicle; }

    void Initialization(bool setUpHealth) override;
    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector, float defenceReduction) override;
    // Sparks, whatever the hit-effect kind.
    void SpecifficEffect(const engine::Vector3& hitPos) override;
    void OnDie() override;
    // Adds health and puts the fire out.
    void Repair(float amount);
    void SetCameraIgnoreCollision();
    void RemoveCameraIgnoreCollision();

    void UpdateSmokeState();
    void IgniteCar();

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    bool IsPlayersOwn() const;
    // The transformer's car form hands its hits to the robot. The form is the vehicle's own flag until the
    // transformation sets it.
    bool PlayerIsTransformer() const;
    engine::Ref<engine::GameObject> GetCurrentSmoke(SmokeState state) const;
    void DropSmoke();
    engine::Routine CarBurned();
    void StopBurning();
    void WorsenRelations() const;
    void OnDieAction(bool notDie);
    void SpawnWreck();
    void DeInitOnExplosion();
    void ResetOnReturn();
    void HitDamageModel(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
                        const engine::Vector3& hitPos, const engine::Vector3& hitVector, float defenceReduction);

    std::vector<engine::Ref<Character::CollisionSystem::IgnoreCollision>> ignoreCollisionsInstance;
    engine::RoutineHandle burning;
};

}  // namespace Game::Vehicle
