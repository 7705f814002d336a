#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class HelicopterGunController;

// The helicopter in the world: its rotor turns at the speed its controller gives it and winds down once
// nobody flies it, the rotor's sound and the body's drag follow that speed, and while it is flown it
// carries a pooled gun set. Water under it ends the flight.
class DrivableHelicopter : public DrivableVehicle {
    ENGINE_COMPONENT(DrivableHelicopter)

public:
    static constexpr const char* WaterLayerName = "Water";

    DrivableHelicopter() = default;
    // Designer values; the rotor's state and the gun set belong to each instance.
    DrivableHelicopter(const DrivableHelicopter& other);

    // The gun set's template, taken from its pool on each drive.
    engine::Ref<HelicopterGunController> GunController;
    engine::Ref<engine::GameObject> MinigunPoint;
    std::vector<engine::Ref<engine::GameObject>> RocketsPoints;
    // The main and the tail rotor.
    engine::Ref<engine::GameObject> BigBlade;
    engine::Ref<engine::GameObject> SmallBlade;
    // Extra navigation obstacles, shown while the player walks to the helicopter.
    engine::Ref<engine::GameObject> AdditionalObstacles;
    // The body's drag at full rotor speed.
    float RigidbodyMaxDrag = 1.0f;

    VehicleType GetVehicleType() const override { return VehicleType::Copter; }
    // Degrees per physics step.
    float CurrentBladesRotateSpeed() const { return bladesRotateSpeed; }
    void SetCurrentBladesRotateSpeed(float value) { bladesRotateSpeed = value; }
    // The rotor's top speed, from the controller template.
    float MaxBladeRotateSpeed() const { return maxBladeRotateSpeed; }
    // True when no helicopter controller flies it, else that controller's grounded state.
    bool IsGrounded() const;
    const engine::Ref<HelicopterGunController>& GunControllerLocal() const { return gunControllerLocal; }
    const engine::Ref<engine::audio::AudioSource>& BladesAudioSource() const { return bladesAudioSource; }
    static int32_t WaterLayerNumber() { return waterLayerNumber; }

    void Init() override;
    void DeInit() override;
    void Drive(const engine::Ref<Character::CharacterController::Player>& driver) override;
    void GetOut() override;
    bool AddObstacle() override;
    void RemoveObstacle() override;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::physics::Collider& other) override;

private:
    static void ResetStatics();
    void TurnBlades(float step);
    void BladesSound();
    void ReturnGunController();

    static int32_t waterLayerNumber;
    static const engine::StaticResetRegistrar s_reset;

    float bladesRotateSpeed = 0.0f;
    float maxBladeRotateSpeed = 0.0f;
    engine::Ref<HelicopterGunController> gunControllerLocal;
    engine::Ref<engine::audio::AudioSource> bladesAudioSource;
};

}  // namespace Game::Vehicle
