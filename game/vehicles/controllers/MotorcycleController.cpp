/*
 * Runs a ridden motorbike from boarding to leaving. Init finds the wheels and handlebar and
 * schedules the binding of the rider's bones; after that each frame turns the axes into smoothed
 * inputs, then into steering, motor torque and brakes, and finally banks the body. The inputs, the
 * speed and the reversing flag are shared state: they are set early in the frame and read by the
 * later steps, so the order in Update matters. A hard impact starts a routine that swaps the rider
 * for a ragdoll, and DeInit returns the handlebar, wheels and centre of mass to rest.
 */
#include "game/vehicles/controllers/MotorcycleController.h"

#include <cmath>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ForceMode.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/Controls.h"
#include "game/progression/stats/StatsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/MotorcicleHandsPositionController.h"
#include "game/vehicles/controllers/SimpleWheelController.h"
#include "game/vehicles/controllers/TwoWheels.h"
#include "game/vehicles/kinds/MotorcycleSpecific.h"

namespace Game::Vehicle {

using engine::Mathf;
using engine::Ref;
using engine::Vector3;
using GlobalComponent::Controls;
using Character::Stats::StatsList;

namespace {

// The result is used as a factor, so without a player the top speed set in Init and the forward
// push both become 0.
float PlayerStat(const Ref<Character::CharacterController::Player>& player, StatsList stat) {
    return player ? player->stats.GetPlayerStat(stat) : 0.0f;
}

// A bone of the rider's skeleton by its name in the rig.
Ref<engine::Transform> Bone(const Ref<engine::Transform>& skeleton, const char* path) {
    return skeleton ? skeleton->Find(path) : nullptr;
}

}  // namespace

MotorcycleController::MotorcycleController(const MotorcycleController& other)
    : CarController(other),
      EngineTorque(other.EngineTorque),
      MaxEngineRPM(other.MaxEngineRPM),
      MinEngineRPM(other.MinEngineRPM),
      SteerAngle(other.SteerAngle),
      maxSpeed(other.maxSpeed),
      Brake(other.Brake) {}

void MotorcycleController::Init(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    // Looked up before anything is changed, so a missing wheel throws while the controller and the
    // body are still untouched.
    const TwoWheels found = TwoWheels::Find(*drivableVehicle, drivableVehicle->MainRigidbody(), "MotorcycleController");
    CarController::Init(drivableVehicle);
    motorcycleSpecific = VehicleSpecific.As<MotorcycleSpecific>();
    if (motorcycleSpecific) {
        leanAngle = motorcycleSpecific->MaxLeanAngle;
        bonesBinding = StartRoutine(BindRiderBonesLater(motorcycleSpecific->GetOutAnimationTime));
        helm = motorcycleSpecific->Helm;
        // Scales wheel degrees to handlebar degrees: a HelmAngle of 20 with a SteerAngle of 40
        // gives 0.5, so a wheel turned by 30 degrees turns the bar by 15.
        helmAngleMultiplier = SteerAngle != 0.0f ? motorcycleSpecific->HelmAngle / SteerAngle : 1.0f;
    }
    // Drive adds the steering to this rotation and DeInit restores it.
    if (helm)
        helmStartRotation = helm->transform().localEulerAngles();
    drivableVehicle->ConstraintsSetup(true);
    if (MainRigidbody) {
        MainRigidbody->mass = BikeMass;
        MainRigidbody->maxAngularVelocity = MaxAngularSpeed;
    }
    mainDrivableVehicle = drivableVehicle;
    FrontWheelCollider = found.front;
    RearWheelCollider = found.rear;
    FrontWheelController = FrontWheelCollider->GetComponent<SimpleWheelController>();
    RearWheelController = RearWheelCollider->GetComponent<SimpleWheelController>();
    if (FrontWheelController && motorcycleSpecific && motorcycleSpecific->FrontWheelPoint)
        FrontWheelController->WheelPoint = engine::MakeRef(motorcycleSpecific->FrontWheelPoint->transform());
    for (const Ref<SimpleWheelController>& wheel : {FrontWheelController, RearWheelController}) {
        if (wheel)
            wheel->ResetWheelCollider();
    }
    maxSpeed = drivableVehicle->MaxSpeed * PlayerStat(player, StatsList::DrivingMaxSpeed);
    // Drive and Braking use both wheel colliders without a null test, so they rely on the
    // assignments above.
    IsInitialized = true;
}

engine::Routine MotorcycleController::BindRiderBonesLater(float delay) {
    co_await engine::WaitForSeconds(delay);
    BindRiderBones();
}

// The rider's arms, spine and chest are the current player body's own bones.
void MotorcycleController::BindRiderBones() {
    const Ref<MotorcicleHandsPositionController> hands =
        motorcycleSpecific ? motorcycleSpecific->HandsController : nullptr;
    const auto body = Character::PlayerInteractionsManager::CurrentPlayer().As<Character::CharacterController::Player>();
    // Without a hands controller or a current player body, the earlier bindings stay as they are.
    if (!hands || !body)
        return;
    const Ref<engine::Transform> skeleton = body->GetMetarig();
    hands->SetArms(Bone(skeleton, "hips/spine/chest/upper_arm.L"), Bone(skeleton, "hips/spine/chest/upper_arm.L/forearm.L"),
                   Bone(skeleton, "hips/spine/chest/upper_arm.R"), Bone(skeleton, "hips/spine/chest/upper_arm.R/forearm.R"));
    hands->spine.spineTransform = Bone(skeleton, "hips/spine");
    hands->spine.chestTransform = Bone(skeleton, "hips/spine/chest");
}

bool MotorcycleController::AnyWheelGrounded() const {
    return (FrontWheelCollider && FrontWheelCollider->isGrounded()) ||
           (RearWheelCollider && RearWheelCollider->isGrounded());
}

void MotorcycleController::Inputs() {
    const Ref<Character::WaterSensor>& water = DrivableVehicle->WaterSensor;
    // In deep water the throttle is cut and the engine sound stopped; steering, lean and the
    // reversing flag keep their last values.
    if (DrivableVehicle->DeepInWater && water && water->InWater()) {
        MotorInput = 0.0f;
        if (EngineAudioSource)
            EngineAudioSource->Stop();
        return;
    }
    leanInput = Controls::GetAxis(LeanAxisName);
    MotorInput = Controls::GetAxis(ThrottleAxeName);
    const float steerAxis = Controls::GetAxis(SteerAxeName);
    // Speed is still the previous frame's here, as Drive updates it later. At half the top speed
    // the factor is 1 - 0.25 * 0.5 = 0.875, so the steering also responds more slowly.
    const float softening = maxSpeed > 0.0f ? 1.0f - SteerSpeedRate * std::abs(speed) / maxSpeed : 1.0f;
    float rate = engine::Time::deltaTime() * LeanRate * softening;
    // A released stick recentres faster.
    if (steerAxis == 0.0f)
        rate *= 5.0f;
    steerInput = Mathf::Lerp(steerInput, steerAxis, rate);
    const float forward = MainRigidbody ? transform().InverseTransformDirection(MainRigidbody->velocity()).z : 0.0f;
    // Pulling back while still rolling forward brakes; once the forward speed falls under the
    // limit the same pull reverses. Drive and Braking both follow this flag.
    reversing = MotorInput < 0.0f && forward < ReverseSpeed;
}

void MotorcycleController::Drive() {
    for (const Ref<SimpleWheelController>& wheel : {FrontWheelController, RearWheelController}) {
        if (wheel)
            wheel->ResetWheelCollider();
    }
    speed = CalcSpeedKmh();
    const float softening = maxSpeed > 0.0f ? 1.0f - SteerSpeedRate * std::abs(speed) / maxSpeed : 1.0f;
    // Softened a second time, now in angle: full steering at half the top speed gives 40 * 0.875 =
    // 35 degrees.
    const float steer = SteerAngle * steerInput * softening;
    FrontWheelCollider->steerAngle = steer;
    if (helm)
        helm->transform().SetLocalEulerAngles(helmStartRotation + Vector3(0.0f, 0.0f, steer * helmAngleMultiplier));
    // Above the top speed the motor is cut. Otherwise the clamp on the input keeps a backward pull
    // from driving, and the clamp on the gear effect keeps the full-throttle torque between 150
    // and 3000 at an EngineTorque of 1500. The push needs a wheel on the ground, so it gives no
    // thrust in the air.
    if (speed > maxSpeed) {
        RearWheelCollider->motorTorque = 0.0f;
    } else if (!reversing) {
        RearWheelCollider->motorTorque =
            EngineTorque * Mathf::Clamp(MotorInput, 0.0f, 1.0f) * Mathf::Clamp(gearEffect, 0.1f, 2.0f);
        const float throttle = Controls::GetAxis(ThrottleAxeName);
        if (throttle > 0.0f && AnyWheelGrounded() && MainRigidbody)
            MainRigidbody->AddForce(MainRigidbody->transform().forward() *
                                    (PushForce * DrivableVehicle->Acceleration *
                                     PlayerStat(player, StatsList::CarAcceleration) * throttle));
    }
    // Reverse has a quarter of the torque; the negative input turns the wheel backwards, -375 at
    // full pull with an EngineTorque of 1500.
    if (reversing)
        RearWheelCollider->motorTorque = EngineTorque * MotorInput * 0.25f;
}

// Three cases, shown for a Brake of 2500. A nearly released throttle drags both wheels with 100.
// Throttle or reversing frees them. A backward pull while rolling forward brakes mostly at the
// rear, 500 in front and 2500 behind at full pull, and a grounded wheel adds a force against the
// forward axis, as MotorInput is negative there.
void MotorcycleController::Braking() {
    const float pull = std::abs(MotorInput);
    if (pull <= 0.05f) {
        isBraking = false;
        FrontWheelCollider->brakeTorque = Brake / 25.0f;
        RearWheelCollider->brakeTorque = Brake / 25.0f;
    } else if (MotorInput > 0.05f || reversing) {
        isBraking = false;
        FrontWheelCollider->brakeTorque = 0.0f;
        RearWheelCollider->brakeTorque = 0.0f;
    } else {
        isBraking = true;
        FrontWheelCollider->brakeTorque = Brake * pull / 5.0f;
        RearWheelCollider->brakeTorque = Brake * pull;
        if (AnyWheelGrounded() && MainRigidbody)
            MainRigidbody->AddForce(MainRigidbody->transform().forward() * (MotorInput * Brake));
    }
}

void MotorcycleController::Update() {
    if (!IsInitialized || !DrivableVehicle)
        return;
    Inputs();
    // FixedUpdate here does not call the base one, so the stamina gets its tick from this call,
    // once per frame.
    if (player)
        player->stats.stamina.DoFixedUpdate();
    Drive();
    ShiftGears(MotorInput);
    ProceedEnginePitchSound(MotorInput);
    Braking();
    BrakeEffect();
}

// The bank into turns: the full lean above one gear band of speed, growing with the speed below it.
void MotorcycleController::LateUpdate() {
    if (!IsInitialized || !MainRigidbody || !AnyWheelGrounded())
        return;
    // A motorbike on its side or upside down is left to the physics; banking it would turn it
    // upright again.
    if (Vector3::Dot(MainRigidbody->transform().up(), Vector3::up()) <= 0.0f)
        return;
    // Steering right gives a negative roll. In the lower band, 18 km/h of 180 with a lean of 35
    // and full steering gives -3.5 degrees.
    const float target = speed > speedToNextGear ? -(leanAngle * steerInput)
                         : maxSpeed > 0.0f      ? -(speed * leanAngle * steerInput) / maxSpeed
                                                : 0.0f;
    const Vector3 euler = transform().eulerAngles();
    const Vector3 bodyEuler = MainRigidbody->transform().eulerAngles();
    // LerpAngle goes the short way round, so a roll read as 350 moves to -35 through 25 degrees,
    // not through a full turn.
    const float roll = Mathf::LerpAngle(bodyEuler.z, target, LeanRate * engine::Time::deltaTime());
    MainRigidbody->SetRotation(engine::Quaternion::Euler(euler.x, euler.y, roll));
}

void MotorcycleController::FixedUpdate() {
    // Less than half of the lean axis does nothing, on the ground or in the air.
    if (!IsInitialized || !MainRigidbody || std::abs(leanInput) <= 0.5f)
        return;
    const bool grounded = AnyWheelGrounded();
    MainRigidbody->AddRelativeTorque(Vector3((grounded ? LeanTorque : LeanTorqueInAir) * leanInput, 0.0f, 0.0f));
}

void MotorcycleController::DropFromSpeed(float relativeSpeed) {
    // With both wheels off the ground the speed no longer matters: a touch at 3 m/s is enough.
    if (std::abs(relativeSpeed) >= DropSpeed || !AnyWheelGrounded())
        DropFrom();
}

void MotorcycleController::DropFrom() {
    Character::PlayerInteractionsManager* interactions = Character::PlayerInteractionsManager::Current();
    if (interactions == nullptr || !interactions->IsPossibleGetOut() || !isActiveAndEnabled())
        return;
    StartRoutine(ThrowOff());
}

engine::Routine MotorcycleController::ThrowOff() {
    if (IsInitialized && player && mainDrivableVehicle) {
        Character::PlayerInteractionsManager& interactions = Character::PlayerInteractionsManager::Instance();
        // Held locally so that they outlast the fields, which DeInit clears for the vehicle.
        const Ref<engine::physics::Rigidbody> body = MainRigidbody;
        const Ref<Vehicle::DrivableVehicle> vehicle = mainDrivableVehicle;
        vehicle->ConstraintsSetup(false);
        engine::Transform& rider = player->transform();
        rider.SetPosition(rider.position() + Vector3::up());
        rider.SetParent(nullptr);
        interactions.ResetCharacterHipsPlace();
        Ref<engine::GameObject> ragdoll;
        const Ref<Character::CharacterController::Player> thrown = player;
        thrown->ReplaceOnRagdoll(true, ragdoll, false);
        const Ref<engine::Transform> hips =
            ragdoll ? Character::CharacterController::Human::GetHipsTransform(ragdoll) : nullptr;
        const Ref<engine::physics::Rigidbody> hipsBody = hips ? hips->GetComponent<engine::physics::Rigidbody>() : nullptr;
        // VelocityChange ignores mass, so the hips gain the motorbike's own velocity and the
        // ragdoll flies on the way it was riding.
        if (hipsBody && body)
            hipsBody->AddForce(body->velocity(), engine::physics::ForceMode::VelocityChange);
        vehicle->ConstraintsSetup(false);
        interactions.GetOutFromVehicle(true);
    }
    co_await engine::WaitForSeconds(DropFromTimeOut);
}

void MotorcycleController::DeInit(DeInitCallback callbackAfterDeInit) {
    // A binding still waiting must not fire after the ride has ended.
    if (bonesBinding)
        StopRoutine(bonesBinding);
    bonesBinding = {};
    if (helm)
        helm->transform().SetLocalEulerAngles(helmStartRotation);
    helm = nullptr;
    if (FrontWheelController)
        FrontWheelController->WheelPoint = nullptr;
    if (MainRigidbody) {
        MainRigidbody->SetCenterOfMass(primordialCenterOfMass);
        // The inertia tensor depends on the centre of mass, so it is recalculated after that is
        // restored.
        if (mainDrivableVehicle)
            mainDrivableVehicle->CalculateInertiaTensor();
    }
    MotorInput = 0.0f;
    steerInput = 0.0f;
    if (RearWheelCollider)
        RearWheelCollider->motorTorque = 0.0f;
    // Full brake on both wheels holds the motorbike once nobody rides it. This has to come before
    // the references are cleared below.
    for (const Ref<engine::physics::WheelCollider>& wheel : {FrontWheelCollider, RearWheelCollider}) {
        if (wheel)
            wheel->brakeTorque = Brake;
    }
    FrontWheelCollider = nullptr;
    RearWheelCollider = nullptr;
    FrontWheelController = nullptr;
    RearWheelController = nullptr;
    mainDrivableVehicle = nullptr;
    motorcycleSpecific = nullptr;
    CarController::DeInit(std::move(callbackAfterDeInit));
}

}  // namespace Game::Vehicle
