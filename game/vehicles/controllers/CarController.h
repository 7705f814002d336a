#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/controllers/VehicleController.h"

namespace Game::Vehicle {

class CarSpecific;
class VehicleSound;
class VehicleStatus;

// The controller of four-wheeled cars: throttle and steering on the wheel colliders and the body, six
// gears, the engine pitch and clip, brake lights and sound, scratch sparks, stopping and drowning.
class CarController : public VehicleController {
    ENGINE_COMPONENT(CarController)

public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    // Degrees at full steering.
    static constexpr float SteerMaxAngle = 30.0f;
    // Motor torque shared by all wheels.
    static constexpr float EngineTorque = 30000.0f;
    // The push force factor, and the wheels' brake torque while braking.
    static constexpr float PullForce = 800000.0f;
    static constexpr float RotateForce = 1000.0f;
    static constexpr float StabilizationForce = 3000000.0f;
    static constexpr int32_t GearsCount = 6;
    // Brake torque of every wheel when stopped or drowning.
    static constexpr float BrakeTorque = 100.0f;
    // The share of the top speed that the last gear covers.
    static constexpr float lastGearOverallPercentage = 0.3f;
    static constexpr float StartPitch = 0.7f;
    static constexpr float normalizedImpactAngle = 0.7f;
    // Metres per second.
    static constexpr float minScratchVelocity = 3.0f;
    // Seconds a spark effect lasts.
    static constexpr float ScratchLifeTime = 1.0f;

    CarController();
    // Designer values; the drive's state belongs to each instance.
    CarController(const CarController& other);

    engine::Ref<engine::GameObject> ScratchParticles;
    std::shared_ptr<engine::physics::PhysicMaterial> standartFrictionMaterial;

    // Signed km/h.
    float Speed() const { return speed; }
    int32_t CurrentGear() const { return currGear; }
    float SpeedToNextGear() const { return speedToNextGear; }
    float GearEffect() const { return gearEffect; }
    bool IsBraking() const { return isBraking; }
    const std::vector<engine::Ref<engine::physics::WheelCollider>>& WheelColliders() const { return wheels; }

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Car; }
    void Init(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle) override;
    void Animate(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle) override;
    void DeInit(DeInitCallback callbackAfterDeInit) override;
    void FinishDeInit() override;
    void StopVehicle(bool inMoment) override;
    void Particles(const engine::physics::Collision& collision) override;
    bool EnabledToExit() override;
    void Drowning() override;
    virtual void ProceedEnginePitchSound(float throttle);
    virtual void ShiftGears(float throttle);
    virtual void BrakeEffect();

    float CalcSpeedKmh() const;
    // Km/h: the vehicle's top speed times the player's driving stat; half of it in reverse.
    float CalcMaxSpeed(bool isReverse) const;
    // Every wheel touches the ground (true without wheels).
    bool OnGround() const;
    void ProceedEngineSound(int32_t id);
    void DeferredDeInit();

    void Update() override;
    void FixedUpdate() override;

protected:
    // The motorbike drives its own way on the car's gears, pitch and brake lights.
    engine::Ref<CarSpecific> carSpecific;
    engine::Ref<VehicleStatus> vehicleStatus;
    std::vector<engine::Ref<engine::physics::WheelCollider>> wheels;
    std::vector<engine::Ref<engine::physics::WheelCollider>> steerWheels;
    DeInitCallback deInitAction;
    engine::Ref<VehicleSound> vehicleSound;
    // This drive's clips: the model's own over its sound set's, never written back into the shared set.
    std::vector<std::shared_ptr<engine::audio::AudioClip>> engineSounds;
    std::shared_ptr<engine::audio::AudioClip> gearShiftSound;
    float speed = 0.0f;
    int32_t currGear = 0;
    float speedToNextGear = 0.0f;
    float gearEffect = 0.0f;
    float shiftGearTimer = 0.0f;
    float shiftGearTimeOut = 0.9f;
    float averageSpeed = 0.0f;
    bool reducePitch = false;
    bool isBraking = false;
    bool inited = false;
};

}  // namespace Game::Vehicle
