/*
 * Flies a helicopter with accelerations and torques on its rigidbody. Init only begins the
 * boarding; DeferredInit sets IsInitialized after the animation, and from then on FixedUpdate
 * reads the inputs, spins up the blades, checks the ground and applies lift, tilt and yaw. The
 * lift, tilt and side force build up in members from step to step, so DeInit clears them. It then
 * puts off the base de-initialisation until the cabin animation and, in the air, the tip-over have
 * had their time.
 */
#include "game/vehicles/controllers/HelicopterController.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/modes/CameraManager.h"
#include "game/core/controls/Controls.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"
#include "game/vehicles/kinds/HelicopterSpecific.h"

namespace Game::Vehicle {

using engine::Mathf;
using engine::Ref;
using engine::Vector3;
using engine::physics::ForceMode;
using GlobalComponent::Controls;

HelicopterController::HelicopterController() {
    // Both names must match the strings passed to Invoke, IsInvoking and CancelInvoke.
    RegisterOperation("DeferredDeInit", &HelicopterController::DeferredDeInit);
    RegisterOperation("EvacuationTilt", &HelicopterController::EvacuationTilt);
}

HelicopterController::HelicopterController(const HelicopterController& other)
    : VehicleController(other),
      GroundLayerMask(other.GroundLayerMask),
      TiltAngleSpeed(other.TiltAngleSpeed),
      MaxTiltAngle(other.MaxTiltAngle),
      VerticalMovementVelocity(other.VerticalMovementVelocity),
      MaxVerticalVelocity(other.MaxVerticalVelocity),
      VerticalMovementBrakeForce(other.VerticalMovementBrakeForce),
      SideMovementForce(other.SideMovementForce),
      MaximumSideForce(other.MaximumSideForce),
      TorqueForce(other.TorqueForce),
      MaxBladesRotateSpeed(other.MaxBladesRotateSpeed),
      AvaibleToFlyBladesRotateSpeed(other.AvaibleToFlyBladesRotateSpeed),
      RigidbodyAngularDrag(other.RigidbodyAngularDrag) {}

void HelicopterController::Init(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    VehicleController::Init(drivableVehicle);
    // Nothing is flown until the boarding is over.
    IsInitialized = false;
    currentHelicopter = drivableVehicle.As<DrivableHelicopter>();
    cameraTransform = nullptr;
    if (const auto* cameras = engine::Object::FindObjectOfType<Character::CameraManager>().Get();
        cameras && cameras->SceneCamera)
        cameraTransform = engine::MakeRef(cameras->SceneCamera->transform());
    // A pilot who gets out during the boarding leaves a helicopter that stands where it stands.
    GroundCheck();
    OpenCabine(true);
    // The handle is kept so that StopBoarding can cancel the wait; otherwise IsInitialized would
    // turn true after the pilot had left.
    boarding = StartRoutine(DeferredInit());
}

engine::Routine HelicopterController::DeferredInit() {
    co_await engine::WaitForSeconds(EnterInAnimationLength);
    IsInitialized = true;
    if (MainRigidbody)
        MainRigidbody->angularDrag = RigidbodyAngularDrag;
}

void HelicopterController::SetCameraFollowTarget(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    cameraFollow = StartRoutine(DefferedSetCameraTerget(drivableVehicle));
}

// Takes the reference by value because the routine outlives the call that started it. It is
// checked after the wait since the vehicle may be gone by then.
engine::Routine HelicopterController::DefferedSetCameraTerget(Ref<Vehicle::DrivableVehicle> drivableVehicle) {
    co_await engine::WaitForSeconds(EnterInAnimationLength);
    if (drivableVehicle)
        VehicleController::SetCameraFollowTarget(drivableVehicle);
}

void HelicopterController::OpenCabine(bool getIn) {
    const Ref<HelicopterSpecific> cabin = VehicleSpecific.As<HelicopterSpecific>();
    if (!cabin || !cabin->CabinAnimator || !DrivableVehicle || !DrivableVehicle->AnimateGetInOut)
        return;
    // One trigger serves both directions; the bool, set before it, tells the animator whether the
    // pilot gets in or out.
    cabin->CabinAnimator->SetBool(HelicopterSpecific::EnterAnimatorBool, getIn);
    cabin->CabinAnimator->SetTrigger(HelicopterSpecific::OpenCabineTrigger);
}

void HelicopterController::FixedUpdate() {
    if (!IsInitialized)
        return;
    VehicleController::FixedUpdate();
    if (!MainRigidbody)
        return;
    Inputs();
    BladesControl();
    GroundCheck();
    // Gravity is off while the blades are fast enough, so the lift does not have to carry the
    // weight. Below that speed the body simply falls or stands.
    MainRigidbody->useGravity = !avaibleToFly;
    if (!avaibleToFly)
        return;
    VerticalControl();
    // Comes after VerticalControl so that a grounded helicopter can still take off. Clearing the
    // tilt and side forces makes it leave the ground without any left from the last flight.
    if (isGrounded) {
        xForce = zForce = xTiltAngle = zTiltAngle = 0.0f;
        return;
    }
    TiltControl();
    HorizontralRotateControl();
}

void HelicopterController::Inputs() {
    xAccelerationInput = Controls::GetAxis(XAccelerationAxisName);
    // The axis is negated here and its force subtracted again in TiltControl: an axis of +1 raises
    // xForce and lowers zTiltAngle, so the push and the lean belong together.
    zAccelerationInput = -Controls::GetAxis(ZAccelerationAxisName);
    verticalMovementInput = Controls::GetAxis(VerticalMovementAxisName);
}

void HelicopterController::BladesControl() {
    if (!currentHelicopter)
        return;
    // The blades gain one unit per second, so from rest take-off is possible after as many seconds
    // as AvaibleToFlyBladesRotateSpeed has units.
    const float speed = Mathf::Clamp(currentHelicopter->CurrentBladesRotateSpeed() + engine::Time::deltaTime(), 0.0f,
                                     MaxBladesRotateSpeed);
    currentHelicopter->SetCurrentBladesRotateSpeed(speed);
    avaibleToFly = speed >= AvaibleToFlyBladesRotateSpeed;
}

void HelicopterController::GroundCheck() {
    if (!MainRigidbody)
        return;
    const engine::Transform& body = MainRigidbody->transform();
    // The ray starts 0.2 above the body's origin, so an origin level with the ground or slightly
    // in it still finds the surface. It follows the body's own down axis, not the world's.
    isGrounded = engine::physics::Physics::Raycast(body.position() + body.up() * 0.2f, -body.up(),
                                                   GroundCheckRayDistance, GroundLayerMask);
}

void HelicopterController::VerticalControl() {
    const float dt = engine::Time::deltaTime();
    const float in = verticalMovementInput;
    float v = verticalForce;
    // Input in the direction of the current force, or with a force that rounds to 0.0, adds to it.
    // Opposite input first brakes it towards 0: at a force of 5 with input -1 it shrinks until it
    // is about 0.05, and only then does the descent build up. Without input it fades more slowly,
    // by the fraction dt each step.
    if (in != 0.0f && (Mathf::SignOrZero(in) == Mathf::SignOrZero(v) || Mathf::RoundHalfTowardZero(v, 1) == 0.0f))
        v += VerticalMovementVelocity * in;
    else if (in != 0.0f)
        v = Mathf::Lerp(v, 0.0f, dt * static_cast<float>(VerticalMovementBrakeForce));
    else
        v = Mathf::Lerp(v, 0.0f, dt);
    v = Mathf::Clamp(v, -MaxVerticalVelocity, MaxVerticalVelocity);
    // At the ceiling the stored force itself becomes a full descent, whatever the input.
    if (MainRigidbody->position().y >= MaximumHelicopterY)
        v = -MaxVerticalVelocity;
    verticalForce = v;
    MainRigidbody->AddForce(MainRigidbody->transform().up() * v, ForceMode::Acceleration);
}

void HelicopterController::TiltControl() {
    const float dt = engine::Time::deltaTime();
    // The angle and the side force grow from the same input but are kept and limited separately.
    // When the input is released both ease back by the fraction dt per step: with dt = 0.02 an
    // angle of 20 becomes 19.6.
    xTiltAngle = Mathf::Clamp(xTiltAngle + TiltAngleSpeed * xAccelerationInput, -MaxTiltAngle, MaxTiltAngle);
    zTiltAngle = Mathf::Clamp(zTiltAngle + TiltAngleSpeed * zAccelerationInput, -MaxTiltAngle, MaxTiltAngle);
    zForce = Mathf::Clamp(zForce + SideMovementForce * xAccelerationInput, -MaximumSideForce, MaximumSideForce);
    xForce = Mathf::Clamp(xForce - SideMovementForce * zAccelerationInput, -MaximumSideForce, MaximumSideForce);
    if (xAccelerationInput == 0.0f) {
        xTiltAngle = Mathf::LerpAngle(xTiltAngle, 0.0f, dt);
        zForce = Mathf::Lerp(zForce, 0.0f, dt);
    }
    if (zAccelerationInput == 0.0f) {
        zTiltAngle = Mathf::LerpAngle(zTiltAngle, 0.0f, dt);
        xForce = Mathf::Lerp(xForce, 0.0f, dt);
    }
    engine::Transform& body = MainRigidbody->transform();
    // The yaw is read back and kept, because HorizontralRotateControl turns the body through
    // torque.
    body.SetLocalEulerAngles(Vector3(xTiltAngle, body.localEulerAngles().y, zTiltAngle));
    Vector3 push = body.TransformDirection(Vector3(xForce, 0.0f, zForce));
    // Flattened so that leaning moves the helicopter sideways without adding to or taking from the
    // lift.
    push.y = 0.0f;
    MainRigidbody->AddForce(push, ForceMode::Acceleration);
}

void HelicopterController::HorizontralRotateControl() {
    if (!cameraTransform)
        return;
    const engine::Transform& body = MainRigidbody->transform();
    // Steers the nose towards a point 100 units ahead of the camera. In body space x / length is
    // the sideways share: (60, 0, 80) gives 0.6 of TorqueForce to the right, and a point dead
    // ahead gives none.
    const Vector3 ahead = cameraTransform->position() + cameraTransform->forward() * 100.0f;
    const Vector3 p = body.InverseTransformPoint(ahead);
    const float length = p.magnitude();
    if (length <= 0.0f)
        return;
    MainRigidbody->AddRelativeTorque(Vector3(0.0f, TorqueForce * p.x / length, 0.0f), ForceMode::Force);
}

void HelicopterController::StopBoarding() {
    if (boarding)
        StopRoutine(boarding);
    if (cameraFollow)
        StopRoutine(cameraFollow);
    boarding = {};
    cameraFollow = {};
}

// Lowers blades that turn faster than the take-off speed to exactly that speed and leaves slower
// ones as they are.
void HelicopterController::CapBlades() {
    if (currentHelicopter)
        currentHelicopter->SetCurrentBladesRotateSpeed(
            std::min(currentHelicopter->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed));
}

void HelicopterController::DeInit(DeInitCallback callbackAfterDeInit) {
    // A pilot who leaves during the boarding takes the camera with him and leaves the body as it is.
    StopBoarding();
    // Taken from the last GroundCheck, which Init also runs, so the value is set even when the
    // pilot leaves during the boarding.
    const bool inAir = !isGrounded;
    if (inAir) {
        Invoke("EvacuationTilt", JumpOutFromHelicopterAnimationLenght);
    } else {
        if (MainRigidbody) {
            MainRigidbody->useGravity = true;
            MainRigidbody->angularDrag = ParkedAngularDrag;
        }
        CapBlades();
    }
    IsInitialized = false;
    xForce = zForce = xTiltAngle = zTiltAngle = 0.0f;
    verticalForce = 0.0f;
    OpenCabine(false);
    deInitAction = std::move(callbackAfterDeInit);
    // The tip-over needs the body: the rest of the de-initialisation waits for it, as for the cabin.
    const Ref<HelicopterSpecific> cabin = VehicleSpecific.As<HelicopterSpecific>();
    const float cabinTime = cabin ? cabin->GetOutAnimationTime : 0.0f;
    // The longer of the two waits decides, so neither the cabin animation nor the jump is cut
    // short.
    const float wait = std::max(cabinTime, inAir ? JumpOutFromHelicopterAnimationLenght : 0.0f);
    if (wait > 0.0f)
        Invoke("DeferredDeInit", wait);
    else
        DeferredDeInit();
}

void HelicopterController::EvacuationTilt() {
    CancelInvoke("EvacuationTilt");
    // A new pilot who took the helicopter meanwhile keeps it.
    if (!MainRigidbody || (currentHelicopter && currentHelicopter->controller))
        return;
    MainRigidbody->useGravity = true;
    MainRigidbody->angularDrag = ParkedAngularDrag;
    const engine::Transform& body = MainRigidbody->transform();
    // Both force modes ignore the mass, so the same push and roll result for a light and a heavy
    // helicopter.
    MainRigidbody->AddForce(body.right() * EvacuationForce, ForceMode::VelocityChange);
    MainRigidbody->AddTorque(-body.forward() * EvacuationForce, ForceMode::Acceleration);
}

void HelicopterController::DeferredDeInit() {
    CancelInvoke("DeferredDeInit");
    // With equal waits this may run before the tip-over; it is done here then, because it needs
    // the body and currentHelicopter, which are let go below.
    if (IsInvoking("EvacuationTilt"))
        EvacuationTilt();
    DeInitCallback callback = std::move(deInitAction);
    deInitAction = nullptr;
    currentHelicopter = nullptr;
    cameraTransform = nullptr;
    VehicleController::DeInit(std::move(callback));
}

// Taken back with its helicopter: nothing is left to tip over.
void HelicopterController::FinishDeInit() {
    if (!IsInvoking("DeferredDeInit"))
        return;
    // Cancelled first, or DeferredDeInit would find the tip-over pending and carry it out.
    CancelInvoke("EvacuationTilt");
    DeferredDeInit();
}

void HelicopterController::StopVehicle(bool /*inMoment*/) {
    // Also keeps FixedUpdate from switching gravity off again. The body keeps its velocity
    // whichever way the caller asks for the stop.
    IsInitialized = false;
    CapBlades();
    // Without control nothing holds it up.
    if (MainRigidbody)
        MainRigidbody->useGravity = true;
}

}  // namespace Game::Vehicle
