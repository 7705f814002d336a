#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/controllers/VehicleController.h"

namespace Game::Vehicle {

class BikeAnimatorController;

// The bicycle's controller: the rider pedals with the player's stamina (pedalling spends it, coasting
// regenerates it, an exhausted rider cannot pedal), steers the front wheel, drives the rear one, hops on a
// button, pitches with the lean axis, stays upright while a wheel touches the ground, and is thrown off on
// hard impacts. Its driving runs each frame.
class BikeController : public VehicleController {
    ENGINE_COMPONENT(BikeController)

public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr const char* LeanAxisName = "Lean";
    static constexpr const char* JumpAxisName = "Jump";
    static constexpr float BikeMass = 500.0f;
    // Radians per second.
    static constexpr float MaxAngularSpeed = 2.0f;
    // Metres per second of impact along the contact normal that throw the rider off.
    static constexpr float DropSpeed = 14.8f;
    // Seconds.
    static constexpr float DropFromTimeOut = 0.05f;
    // Metres the rider is lifted on a throw-off.
    static constexpr float DropFromOffsetRate = 2.0f;
    // Stamina per second of pedalling, and per hop.
    static constexpr float StaminaPerSecond = 1.0f;
    static constexpr float StaminaPerJump = 3.0f;
    static constexpr float jumpForce = 160000.0f;
    static constexpr float LeanTorque = 5000.0f;
    // Stamina at or below which the rider cannot pedal.
    static constexpr float LeastStaminaToPedal = 10.0f;
    // Metres per second along the bicycle's forward axis under which pulling back reverses.
    static constexpr float ReverseSpeed = 0.1f;

    BikeController() = default;
    // Designer values; the ride's state belongs to each controller.
    BikeController(const BikeController& other);

    float EngineTorque = 1500.0f;
    float MaxEngineRPM = 6000.0f;
    float MinEngineRPM = 1000.0f;
    // Degrees at full steering.
    float SteerAngle = 40.0f;
    // Km/h; replaced at Init.
    float maxSpeed = 180.0f;
    float Brake = 2500.0f;
    engine::Ref<engine::physics::WheelCollider> FrontWheelCollider;
    engine::Ref<engine::physics::WheelCollider> RearWheelCollider;
    // Signed km/h.
    float Speed = 0.0f;
    float MotorInput = 0.0f;
    float steerInput = 0.0f;
    float leanInput = 0.0f;
    bool brakingNow = false;
    // Input is blocked: while mounting and once the rider is thrown off.
    bool crashed = false;
    bool reversing = false;
    engine::Ref<Vehicle::DrivableVehicle> mainDrivableVehicle;

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Bicycle; }
    // Throws the vehicle's name in an exception when the bicycle lacks its front or rear wheel.
    void Init(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle) override;
    void DeInit(DeInitCallback callbackAfterDeInit) override;
    void DropFrom() override;
    // A contact's relative velocity along its normal.
    void DropFromSpeed(float relativeSpeed);

    void Jump();
    void Lean();
    void Drive();
    void Braking();
    void Inputs();
    void ProceedStamina();
    float CalcSpeedKmh() const;
    bool AnyWheelGrounded() const;

    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine ThrowOff();

    engine::Ref<BikeAnimatorController> animatorController;
};

}  // namespace Game::Vehicle
