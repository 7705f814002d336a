#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/vehicles/controllers/VehicleController.h"

namespace Game::Vehicle {

class DrivableHelicopter;

// The helicopter's driving controller. It waits through the boarding, spins the rotor up until the
// helicopter can fly, then climbs and descends on "Vertical_Heli", tilts and pushes the helicopter with the
// stick and turns it towards where the camera looks, below a ceiling. A pilot who leaves in the air leaves
// it to tip over and fall.
class HelicopterController : public VehicleController {
    ENGINE_COMPONENT(HelicopterController)

public:
    static constexpr const char* XAccelerationAxisName = "Vertical";
    static constexpr const char* ZAccelerationAxisName = "Horizontal";
    static constexpr const char* VerticalMovementAxisName = "Vertical_Heli";
    // Metres.
    static constexpr float GroundCheckRayDistance = 1.0f;
    // Seconds.
    static constexpr float EnterInAnimationLength = 5.0f;
    static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
    // World height of the ceiling.
    static constexpr float MaximumHelicopterY = 200.0f;
    static constexpr float EvacuationForce = 2.0f;
    // The body's angular drag once nobody flies it.
    static constexpr float ParkedAngularDrag = 0.05f;

    HelicopterController();
    // Designer values; the flight's state belongs to each instance.
    HelicopterController(const HelicopterController& other);

    int32_t GroundLayerMask = 0;
    // Degrees per physics step at full stick.
    float TiltAngleSpeed = 1.0f;
    // Degrees.
    float MaxTiltAngle = 30.0f;
    // Climb acceleration added per physics step at full climb input, and its limit (m/s²).
    float VerticalMovementVelocity = 0.2f;
    float MaxVerticalVelocity = 20.0f;
    // How much faster the climb decays while the input opposes it.
    int32_t VerticalMovementBrakeForce = 6;
    // Horizontal acceleration added per physics step at full stick, and its limit per axis (m/s²).
    float SideMovementForce = 0.5f;
    float MaximumSideForce = 25.0f;
    // Yaw torque at a right-angle view difference.
    float TorqueForce = 200000.0f;
    float MaxBladesRotateSpeed = 20.0f;
    // The rotor speed from which the helicopter flies.
    float AvaibleToFlyBladesRotateSpeed = 10.0f;
    float RigidbodyAngularDrag = 2.0f;

    bool isGrounded = false;
    bool avaibleToFly = false;
    engine::Ref<DrivableHelicopter> currentHelicopter;
    float verticalMovementInput = 0.0f;
    float xAccelerationInput = 0.0f;
    float zAccelerationInput = 0.0f;
    engine::Ref<engine::Transform> cameraTransform;
    // M/s² along the body's up axis.
    float verticalForce = 0.0f;
    // Degrees of pitch (about the local x axis) and roll (about the local z axis).
    float xTiltAngle = 0.0f;
    float zTiltAngle = 0.0f;
    // M/s² along the body's forward and right axes.
    float zForce = 0.0f;
    float xForce = 0.0f;

    bool IsGrounded() const { return isGrounded; }
    bool InitializedGetter() const { return IsInitialized; }

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Copter; }
    void Init(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle) override;
    void DeInit(DeInitCallback callbackAfterDeInit) override;
    void FinishDeInit() override;
    void StopVehicle(bool inMoment) override;
    void SetCameraFollowTarget(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle) override;

    void OpenCabine(bool getIn);
    void DeferredDeInit();
    void EvacuationTilt();
    void Inputs();
    void BladesControl();
    void GroundCheck();
    void VerticalControl();
    void TiltControl();
    void HorizontralRotateControl();

    void FixedUpdate() override;

private:
    engine::Routine DeferredInit();
    engine::Routine DefferedSetCameraTerget(engine::Ref<Vehicle::DrivableVehicle> drivableVehicle);
    void StopBoarding();
    void CapBlades();

    DeInitCallback deInitAction;
    engine::RoutineHandle boarding;
    engine::RoutineHandle cameraFollow;
};

}  // namespace Game::Vehicle
