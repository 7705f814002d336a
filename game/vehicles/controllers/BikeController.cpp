/*
 * Simulates a pedal bicycle on two wheel colliders and throws its rider off in a crash. Each
 * Update reads the controls, lets stamina cut the throttle, then applies lean, motor torque and
 * brakes; the order matters because the later steps work from the MotorInput and reversing values
 * left by the earlier ones. LateUpdate then takes the roll out while a wheel is grounded. The
 * crashed flag, shared with the animator controller, blocks riding during mounting and after a
 * fall. Init and DeInit bracket a ride and must undo each other's changes to the body.
 */
#include "game/vehicles/controllers/BikeController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/Controls.h"
#include "game/progression/stats/StatsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/BikeAnimatorController.h"
#include "game/vehicles/controllers/TwoWheels.h"
#include "game/vehicles/kinds/DrivableBike.h"

namespace Game::Vehicle {

using engine::Ref;
using engine::Vector3;
using engine::physics::WheelCollider;
using GlobalComponent::Controls;

// The bike's own fields missing from this list start from their defaults in a copy, so a new
// tuning value has to be added here to survive copying.
BikeController::BikeController(const BikeController& other)
    : VehicleController(other),
      EngineTorque(other.EngineTorque),
      MaxEngineRPM(other.MaxEngineRPM),
      MinEngineRPM(other.MinEngineRPM),
      SteerAngle(other.SteerAngle),
      maxSpeed(other.maxSpeed),
      Brake(other.Brake) {}

void BikeController::Init(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    const TwoWheels wheels = TwoWheels::Find(*drivableVehicle, drivableVehicle->MainRigidbody(), "BikeController");
    FrontWheelCollider = wheels.front;
    RearWheelCollider = wheels.rear;
    VehicleController::Init(drivableVehicle);
    drivableVehicle->ConstraintsSetup(true);
    if (MainRigidbody) {
        MainRigidbody->mass = BikeMass;
        MainRigidbody->maxAngularVelocity = MaxAngularSpeed;
    }
    mainDrivableVehicle = drivableVehicle;
    animatorController = GetComponent<BikeAnimatorController>();
    // This also sets crashed, so the bike ignores throttle and steering until the mounting routine
    // has finished.
    if (animatorController) {
        const Ref<DrivableBike> bike = drivableVehicle.As<DrivableBike>();
        animatorController->Init(bike ? bike->animator() : nullptr);
    }
    const Character::CharacterController::Player* rider = player.Get();
    const float stat = rider != nullptr ? rider->stats.GetPlayerStat(Character::Stats::StatsList::DrivingMaxSpeed) : 0.0f;
    // Replaces the copied tuning value with the vehicle's top speed scaled by the rider's stat: 40
    // with a stat of 1.5 gives 60. Without a player the result is 0, and Drive then cuts the motor
    // at any forward speed.
    maxSpeed = drivableVehicle->MaxSpeed * stat;
    IsInitialized = true;
}

float BikeController::CalcSpeedKmh() const {
    if (!MainRigidbody)
        return 0.0f;
    // Only the part of the velocity along the bike's nose counts, so sideways sliding adds nothing
    // and rolling backwards is negative. The factor turns m/s into km/h: 10 m/s is 36.
    return Vector3::Dot(MainRigidbody->velocity(), MainRigidbody->transform().forward()) * 3.6f;
}

bool BikeController::AnyWheelGrounded() const {
    return (FrontWheelCollider && FrontWheelCollider->isGrounded()) ||
           (RearWheelCollider && RearWheelCollider->isGrounded());
}

void BikeController::Inputs() {
    leanInput = Controls::GetAxis(LeanAxisName);
    if (Controls::GetButtonDown(JumpAxisName))
        Jump();
    // Zero throttle also disables Lean, which needs a positive value, and leaves Braking on its
    // light coasting brake.
    if (crashed) {
        MotorInput = 0.0f;
        steerInput = 0.0f;
        reversing = false;
        return;
    }
    MotorInput = Controls::GetAxis(ThrottleAxeName);
    steerInput = Controls::GetAxis(SteerAxeName);
    // At rest or creeping backwards, pulling back reverses; rolling forward, it brakes.
    const float forward = MainRigidbody ? transform().InverseTransformDirection(MainRigidbody->velocity()).z : 0.0f;
    reversing = MotorInput < 0.0f && forward < ReverseSpeed;
}

void BikeController::ProceedStamina() {
    if (!player)
        return;
    Character::Stats::CharacterStat& stamina = player->stats.stamina;
    // Holding the throttle drains stamina even when the check below then cancels it, so
    // DoFixedUpdate gets its turn only once the throttle is released.
    if (MotorInput > 0.0f)
        stamina.SetAmount(-StaminaPerSecond * engine::Time::deltaTime());
    else
        stamina.DoFixedUpdate();
    // Only forward throttle is cut; an exhausted rider can still brake and reverse. Inputs reads
    // the axis afresh next frame, so the check has to run every time.
    if (stamina.Current <= LeastStaminaToPedal && MotorInput > 0.0f)
        MotorInput = 0.0f;
}

void BikeController::Lean() {
    // The torque turns about the bike's own sideways axis, so leaning pitches the nose rather than
    // rolling the bike. Inputs of 0.3 or less are ignored.
    if (MainRigidbody && std::abs(leanInput) > 0.3f && MotorInput > 0.0f)
        MainRigidbody->AddRelativeTorque(Vector3(leanInput * LeanTorque, 0.0f, 0.0f));
}

void BikeController::Drive() {
    Speed = CalcSpeedKmh();
    FrontWheelCollider->steerAngle = SteerAngle * steerInput;
    // Over the top speed the motor is off. Otherwise the clamp keeps a braking input from driving
    // the wheel backwards: -1 gives no torque here.
    if (Speed > maxSpeed)
        RearWheelCollider->motorTorque = 0.0f;
    else if (!reversing)
        RearWheelCollider->motorTorque = EngineTorque * engine::Mathf::Clamp(MotorInput, 0.0f, 1.0f);
    // Runs last so that it overrides the value above. Reverse has a fifth of the forward torque:
    // full back throttle gives -EngineTorque / 5.
    if (reversing)
        RearWheelCollider->motorTorque = EngineTorque * MotorInput / 5.0f;
}

void BikeController::Braking() {
    // With the throttle almost released, a light drag on both wheels slows the bike as it coasts.
    if (std::abs(MotorInput) <= 0.05f) {
        brakingNow = false;
        FrontWheelCollider->brakeTorque = Brake / 25.0f;
        RearWheelCollider->brakeTorque = Brake / 25.0f;
    } else if (MotorInput < 0.0f && !reversing) {
        // The rear wheel takes five times the brake of the front. With Brake at 100 and an input
        // of -0.5, the front gets 10 and the rear 50.
        brakingNow = true;
        FrontWheelCollider->brakeTorque = Brake * std::abs(MotorInput) / 5.0f;
        RearWheelCollider->brakeTorque = Brake * std::abs(MotorInput);
    } else {
        // Pedalling or reversing: the brakes must be released, or torque from an earlier frame
        // would work against the motor.
        FrontWheelCollider->brakeTorque = 0.0f;
        RearWheelCollider->brakeTorque = 0.0f;
    }
}

void BikeController::Jump() {
    // The rear wheel must be on the ground, so a press in the air costs no stamina and adds no
    // second push.
    if (!RearWheelCollider || !RearWheelCollider->isGrounded() || !MainRigidbody)
        return;
    if (player)
        player->stats.stamina.SetAmount(-StaminaPerJump);
    MainRigidbody->AddForce(Vector3::up() * jumpForce);
}

void BikeController::Update() {
    if (!IsInitialized)
        return;
    Inputs();
    ProceedStamina();
    Lean();
    Drive();
    Braking();
}

// Kept upright while a wheel touches the ground: pitch and heading stay, the roll goes.
void BikeController::LateUpdate() {
    if (!IsInitialized || !MainRigidbody || !AnyWheelGrounded())
        return;
    const Vector3 euler = transform().eulerAngles();
    MainRigidbody->SetRotation(engine::Quaternion::Euler(euler.x, euler.y, 0.0f));
}

void BikeController::DropFromSpeed(float relativeSpeed) {
    // Off the ground any call throws the rider, however slow the impact; with a wheel down it
    // takes at least DropSpeed, in either direction.
    if (std::abs(relativeSpeed) >= DropSpeed || !AnyWheelGrounded())
        DropFrom();
}

void BikeController::DropFrom() {
    // Set at once so the controls go dead during the delay before ThrowOff removes the rider.
    crashed = true;
    StartRoutine(ThrowOff());
}

engine::Routine BikeController::ThrowOff() {
    co_await engine::WaitForSeconds(DropFromTimeOut);
    // The ride may have ended during the wait, and DeInit clears mainDrivableVehicle, so
    // everything is checked again before use.
    if (!IsInitialized || !player || !mainDrivableVehicle)
        co_return;
    Character::PlayerInteractionsManager& interactions = Character::PlayerInteractionsManager::Instance();
    const engine::Transform& bike = mainDrivableVehicle->transform();
    Vector3 at = bike.TransformPoint(Vector3(0.0f, DropFromOffsetRate, 0.0f));
    // On an overturned bike the local offset points downwards. With an offset of 1 and the bike
    // fully upside down, the first step lands 1 below its origin and this lifts the rider back
    // level with it.
    if (Vector3::Dot(bike.up(), Vector3::up()) < 0.0f)
        at += Vector3::up() * DropFromOffsetRate;
    engine::Transform& rider = player->transform();
    rider.SetPosition(at);
    rider.SetParent(nullptr);
    interactions.SwitchSkeletons(false, false);
    player->ResetRotation();
    Ref<engine::GameObject> ragdoll;
    player->ReplaceOnRagdoll(true, ragdoll, false);
    // Undoes the constraints Init switched on, so the riderless bike is no longer held by them.
    mainDrivableVehicle->ConstraintsSetup(false);
    if (ragdoll) {
        const Vector3 euler = ragdoll->transform().eulerAngles();
        // Clears the ragdoll's roll but keeps its pitch and heading.
        ragdoll->transform().SetEulerAngles(Vector3(euler.x, euler.y, 0.0f));
    }
    interactions.GetOutFromVehicle(true);
}

void BikeController::DeInit(DeInitCallback callbackAfterDeInit) {
    if (mainDrivableVehicle)
        mainDrivableVehicle->ConstraintsSetup(false);
    if (MainRigidbody) {
        // Gives the body back its original centre of mass first, so the inertia tensor is worked
        // out from the restored value.
        MainRigidbody->SetCenterOfMass(primordialCenterOfMass);
        if (mainDrivableVehicle)
            mainDrivableVehicle->CalculateInertiaTensor();
    }
    MotorInput = 0.0f;
    if (RearWheelCollider)
        RearWheelCollider->motorTorque = 0.0f;
    // Full brake on both wheels keeps the parked bike from rolling away. This has to happen before
    // the wheel references are dropped below.
    for (const Ref<WheelCollider>& wheel : {FrontWheelCollider, RearWheelCollider}) {
        if (wheel)
            wheel->brakeTorque = Brake;
    }
    FrontWheelCollider = nullptr;
    RearWheelCollider = nullptr;
    mainDrivableVehicle = nullptr;
    // Stops a mounting still in progress, which would otherwise clear crashed after the ride has
    // ended.
    if (animatorController)
        animatorController->DeInit();
    VehicleController::DeInit(std::move(callbackAfterDeInit));
}

}  // namespace Game::Vehicle
