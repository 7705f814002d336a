#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/controllers/CarController.h"

namespace Game::Vehicle {

class MotorcycleSpecific;
class SimpleWheelController;

// The motorbike's controller: the car's gears, engine pitch and clip, brake lights and sound, on one driven
// rear wheel and one steered front wheel; a handlebar that turns with the steering, steering that softens
// with speed, a lean axis that lifts the front or the rear, a visual bank into turns, and the rider thrown
// off on hard impacts. It drives each frame; only the lean torque runs in the physics step, and the stat
// ticks and drowning of the base physics step do not run for a motorbike.
class MotorcycleController : public CarController {
    ENGINE_COMPONENT(MotorcycleController)

public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr const char* LeanAxisName = "Lean";
    static constexpr float BikeMass = 500.0f;
    // Radians per second.
    static constexpr float MaxAngularSpeed = 2.0f;
    // Metres per second of impact along the contact normal that throw the rider off.
    static constexpr float DropSpeed = 15.0f;
    static constexpr float LeanRate = 4.0f;
    // The share of the steering that the top speed takes away.
    static constexpr float SteerSpeedRate = 0.25f;
    // Seconds.
    static constexpr float DropFromTimeOut = 0.05f;
    static constexpr float LeanTorque = 2000.0f;
    static constexpr float LeanTorqueInAir = 5000.0f;
    // Metres per second along the motorbike's forward axis under which pulling back reverses.
    static constexpr float ReverseSpeed = 0.1f;
    // The push forward per unit of throttle, times the acceleration stats.
    static constexpr float PushForce = 1000.0f;

    MotorcycleController() = default;
    // Designer values; the ride's state belongs to each controller.
    MotorcycleController(const MotorcycleController& other);

    float EngineTorque = 1500.0f;
    float MaxEngineRPM = 6000.0f;
    float MinEngineRPM = 1000.0f;
    // Degrees at full steering and no speed.
    float SteerAngle = 40.0f;
    // Km/h; replaced at Init.
    float maxSpeed = 180.0f;
    float Brake = 2500.0f;
    engine::Ref<engine::physics::WheelCollider> FrontWheelCollider;
    engine::Ref<engine::physics::WheelCollider> RearWheelCollider;
    engine::Ref<SimpleWheelController> FrontWheelController;
    engine::Ref<SimpleWheelController> RearWheelController;
    float MotorInput = 0.0f;
    float steerInput = 0.0f;
    float leanInput = 0.0f;
    bool reversing = false;
    engine::Ref<Vehicle::DrivableVehicle> mainDrivableVehicle;
    engine::Ref<engine::GameObject> helm;
    // Degrees.
    engine::Vector3 helmStartRotation;
    engine::Ref<MotorcycleSpecific> motorcycleSpecific;
    float helmAngleMultiplier = 1.0f;
    // Degrees of the largest visual bank.
    float leanAngle = 35.0f;

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Motorbike; }
    // Throws the vehicle's name in an exception when the motorbike lacks its front or rear wheel.
    void Init(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle) override;
    void DeInit(DeInitCallback callbackAfterDeInit) override;
    void DropFrom() override;
    // A contact's relative velocity along its normal.
    void DropFromSpeed(float relativeSpeed);
    bool AnyWheelGrounded() const;

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void Inputs();
    void Drive();
    void Braking();
    void BindRiderBones();
    engine::Routine BindRiderBonesLater(float delay);
    engine::Routine ThrowOff();

    engine::RoutineHandle bonesBinding;
};

}  // namespace Game::Vehicle
