/*
 * Drives a car by pushing its rigidbody and turning its wheel colliders, with gears that shape
 * both the push and the engine sound. Init collects the wheels, sounds and gear band; Update then
 * only steers, while FixedUpdate measures the speed, decides on braking and runs the brake
 * effects, gears, pitch and forces in that order, since the later steps read speed, isBraking,
 * currGear and gearEffect from the earlier ones. DeInit stops the car and, when a get-out
 * animation plays, leaves the rest to DeferredDeInit.
 */
#include "game/vehicles/controllers/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/character/player/Player.h"
#include "game/core/controls/Controls.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/progression/stats/StatsManager.h"
#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSound.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/SteeringWheels.h"

namespace Game::Vehicle {

using engine::Mathf;
using engine::Ref;
using engine::Vector3;
using engine::physics::WheelCollider;
using GlobalComponent::Controls;
using Character::Stats::StatsList;

namespace {

// The player's upgraded value of a stat, a multiplier; 0 when it is not listed or there is no player.
float PlayerStat(const Ref<Character::CharacterController::Player>& player, StatsList stat) {
    if (player)
        return player->stats.GetPlayerStat(stat);
    // Without an attached player the global stats answer instead. A result of 0 makes the top
    // speed 0 in CalcMaxSpeed and cancels the push force in FixedUpdate.
    const Character::Stats::StatsManager* stats = Character::Stats::StatsManager::Instance();
    return stats != nullptr ? stats->GetPlayerStat(stat) : 0.0f;
}

}  // namespace

CarController::CarController(const CarController& other)
    : VehicleController(other),
      ScratchParticles(other.ScratchParticles),
      standartFrictionMaterial(other.standartFrictionMaterial) {}

CarController::CarController() {
    // Invoke, IsInvoking and CancelInvoke find the method by this string, so it must match the
    // name used in DeInit, DeferredDeInit and FinishDeInit.
    RegisterOperation("DeferredDeInit", &CarController::DeferredDeInit);
}

void CarController::Init(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    VehicleController::Init(drivableVehicle);
    wheels = MainRigidbody ? MainRigidbody->gameObject().GetComponentsInChildren<WheelCollider>()
                           : std::vector<Ref<WheelCollider>>{};
    steerWheels.clear();
    if (MainRigidbody) {
        if (const Ref<SteeringWheels> steering = MainRigidbody->gameObject().GetComponentInChildren<SteeringWheels>())
            steerWheels = steering->Wheels;
    }
    // Clears the brake torque that StopVehicle or Drowning may have left on the wheels of an
    // earlier drive.
    for (const Ref<WheelCollider>& wheel : wheels)
        wheel->brakeTorque = 0.0f;
    carSpecific = VehicleSpecific.As<CarSpecific>();
    vehicleStatus = drivableVehicle->GetVehicleStatus();
    vehicleSound = drivableVehicle->SoundsPrefab;
    engineSounds = vehicleSound ? vehicleSound->EngineSounds : std::vector<std::shared_ptr<engine::audio::AudioClip>>{};
    gearShiftSound = vehicleSound ? vehicleSound->GearShiftSound : nullptr;
    // The model's own sounds replace those of the sound set one by one; whatever the model lacks
    // keeps the set's value.
    if (carSpecific) {
        if (!carSpecific->EngineSounds.empty())
            engineSounds = carSpecific->EngineSounds;
        if (carSpecific->GearShiftSound)
            gearShiftSound = carSpecific->GearShiftSound;
        if (carSpecific->BrakeSound && BrakeAudioSource) {
            BrakeAudioSource->loop = true;
            BrakeAudioSource->SetClip(carSpecific->BrakeSound);
        }
        if (EngineAudioSource)
            EngineAudioSource->SetPitch(StartPitch);
    }
    // The last gear takes 30% of the top speed and the other five share the rest. With m = 180 the
    // band is (180 - 54) / 5 = 25.2 km/h and the pause between shifts is 180 / (25.2 * 6), about
    // 1.19 s. The top speed cancels out of the pause, so it is the same for any car with a band.
    const float m = CalcMaxSpeed(false);
    speedToNextGear = (m - lastGearOverallPercentage * m) / static_cast<float>(GearsCount - 1);
    // A top speed of 0 (a driving stat that is not listed) leaves no gear band: the car stays in gear 0.
    shiftGearTimeOut = speedToNextGear > 0.0f ? m / (speedToNextGear * GearsCount) : 0.9f;
    inited = true;
}

float CarController::CalcSpeedKmh() const {
    if (!MainRigidbody)
        return 0.0f;
    // Only the part of the velocity along the car's nose counts: 10 m/s forwards gives 36, the
    // same backwards gives -36, and a pure sideways slide gives 0.
    return Vector3::Dot(MainRigidbody->velocity(), MainRigidbody->transform().forward()) * 3.6f;
}

float CarController::CalcMaxSpeed(bool isReverse) const {
    const float top = DrivableVehicle ? DrivableVehicle->MaxSpeed : 0.0f;
    return top * (isReverse ? 0.5f : 1.0f) * PlayerStat(player, StatsList::DrivingMaxSpeed);
}

// A null wheel counts as off the ground, so a single one keeps the push force off.
bool CarController::OnGround() const {
    return std::all_of(wheels.begin(), wheels.end(),
                       [](const Ref<WheelCollider>& wheel) { return wheel && wheel->isGrounded(); });
}

void CarController::Update() {
    if (!IsInitialized)
        return;
    const float angle = Controls::GetAxis(SteerAxeName) * SteerMaxAngle;
    for (const Ref<WheelCollider>& wheel : steerWheels) {
        if (wheel)
            wheel->steerAngle = angle;
    }
}

void CarController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized)
        return;
    const float step = engine::Time::fixedDeltaTime();
    // Measured first because BrakeEffect, ShiftGears and the pitch all work from this value.
    speed = CalcSpeedKmh();
    float throttle = Controls::GetAxis(ThrottleAxeName);
    const float steer = Controls::GetAxis(SteerAxeName);
    // Below 1 km/h nothing counts as braking.
    isBraking = throttle * std::trunc(speed) < 0.0f;
    BrakeEffect();
    // Cut only after isBraking was taken from the raw axis, so the brakes and their lights still
    // answer with the engine off.
    if (!engineEnabled)
        throttle = 0.0f;
    ShiftGears(throttle);
    ProceedEnginePitchSound(throttle);
    if (!MainRigidbody)
        return;
    const float maxSpeed = CalcMaxSpeed(speed < 0.0f);
    // At or above the limit only throttle against the direction of travel gets through, so a car
    // that is too fast can still be slowed.
    if (std::abs(speed) < maxSpeed || (throttle < 0.0f && speed > 0.0f) || (throttle > 0.0f && speed < 0.0f)) {
        if (OnGround())
            MainRigidbody->AddRelativeForce(Vector3::forward() * (throttle * PullForce * step * gearEffect *
                                                                  DrivableVehicle->Acceleration *
                                                                  PlayerStat(player, StatsList::CarAcceleration)));
        // The motor torque is split evenly: full throttle on four wheels with a 0.02 s step gives
        // 0.02 * 30000 / 4 = 150 each. The empty check avoids a division by zero.
        const float torque = wheels.empty() ? 0.0f : step * (throttle * EngineTorque / static_cast<float>(wheels.size()));
        for (const Ref<WheelCollider>& wheel : wheels) {
            wheel->motorTorque = isBraking ? 0.0f : torque;
            wheel->brakeTorque = isBraking ? PullForce : 0.0f;
        }
    }
    // Turns the body in addition to the steered wheels. The sign of the speed flips the turn in
    // reverse, so the car swings the way its wheels point.
    MainRigidbody->AddRelativeTorque(Vector3::up() * (Mathf::Sign(speed) * steer * RotateForce * step));
    DrivableVehicle->ApplyStabilization(step * StabilizationForce);
}

// Moves at most one gear per call and then waits out shiftGearTimeOut. During that pause, and with
// the throttle under 0.2, the method returns early, so gearEffect does not recover either.
void CarController::ShiftGears(float throttle) {
    const float dt = engine::Time::deltaTime();
    const float band = speedToNextGear;
    shiftGearTimer -= dt;
    if (shiftGearTimer > 0.0f)
        return;
    if (std::abs(speed) < 0.1f || std::abs(throttle) < 0.2f || band <= 0.0f)
        return;
    const float gear = static_cast<float>(currGear);
    // The recovery rate of gearEffect, which drops with a higher gear and with speed inside the
    // gear. With a band of 25.2, gear 2 and 40 km/h it is 1 - 0.5 * (0.33 + 0.59), about 0.54.
    float k = 1.0f - 0.5f * (gear / static_cast<float>(GearsCount) + (speed - (gear - 1.0f) * band) / band);
    // Rolling backwards drops any gear straight to 0. Speeds under 0.1 km/h have already returned
    // above, so a car at a standstill keeps its gear.
    if (currGear != 0 && speed <= 0.0f) {
        currGear = 0;
        shiftGearTimer = shiftGearTimeOut;
        k = 1.0f;
    }
    // Shifting up and down use different thresholds so the gear does not flicker. With a band of
    // 25.2, gear 2 goes to 3 above 50.4 km/h, but 3 falls back to 2 only below 37.8. An upshift
    // also halves the push through gearEffect. Gear 1 has no downshift here; only rolling
    // backwards leaves it for 0.
    if (speed > band && currGear <= GearsCount - 1 && speed > band * static_cast<float>(currGear)) {
        ++currGear;
        gearEffect = 0.5f;
        shiftGearTimer = shiftGearTimeOut;
    } else if (currGear >= 2 && speed + 0.5f * band < static_cast<float>(currGear - 1) * band) {
        --currGear;
        shiftGearTimer = shiftGearTimeOut;
    }
    gearEffect = Mathf::Lerp(gearEffect, 1.0f, std::abs(k) * dt);
}

void CarController::ProceedEnginePitchSound(float throttle) {
    if (!MainRigidbody || !EngineAudioSource)
        return;
    const float dt = engine::Time::deltaTime();
    const float band = speedToNextGear;
    const float p = carSpecific ? carSpecific->PitchOffset : 0.0f;
    // Smoothed so that the pitch does not jump with each change of the measured speed.
    averageSpeed = Mathf::Lerp(averageSpeed, speed, dt);
    float target = 0.0f;
    float low = 0.0f;
    float high = 0.0f;
    // From gear 2 the pitch is the share of the gear's upper speed: an average of 60 km/h in gear
    // 3 with a band of 25.2 and no offset gives 60 / 75.6, about 0.79. Gears 0 and 1 climb from
    // the low pitch instead: 12.6 km/h gives 0.4 + 0.5 * 0.4 = 0.6.
    if (currGear > 1 && band > 0.0f) {
        target = averageSpeed / (static_cast<float>(currGear) * band) + p;
        low = p + 0.45f;
        high = p + 2.0f;
    } else {
        low = p + 0.4f;
        // Without a gear band the engine idles at its low pitch.
        target = band > 0.0f ? low + (std::abs(averageSpeed) / band + p) * low : low;
        high = p + 1.5f;
    }
    // Releasing the throttle or braking latches reducePitch and lets the pitch sink to low. When
    // the throttle returns, the pitch glides towards the target and the latch opens within 0.01 of
    // it; from then on it follows the target directly. The old latch value is read first so that
    // the glide starts only on a step after the release.
    const bool released = std::abs(throttle) < 0.1f;
    const bool wasReducing = reducePitch;
    if (released)
        reducePitch = true;
    else
        ProceedEngineSound(currGear);
    float pitch = EngineAudioSource->pitch();
    if (isBraking) {
        reducePitch = true;
        pitch = Mathf::Lerp(pitch, low, 5.0f * dt);
    } else if (wasReducing && !released) {
        pitch = Mathf::Clamp(Mathf::Lerp(pitch, target, 5.0f * dt), low, high);
        if (std::abs(pitch - target) <= 0.01f)
            reducePitch = false;
    } else if (reducePitch) {
        pitch = Mathf::Lerp(pitch, low, 5.0f * dt);
    } else if (OnGround()) {
        pitch = Mathf::Clamp(target, low, high);
    } else {
        // With a wheel off the ground speed no longer sets the pitch; it drifts towards half of
        // the high limit.
        pitch = Mathf::Lerp(pitch, 0.5f * high, high * dt);
    }
    EngineAudioSource->SetPitch(pitch);
}

void CarController::ProceedEngineSound(int32_t id) {
    if (!EngineAudioSource || engineSounds.empty())
        return;
    const int32_t last = static_cast<int32_t>(engineSounds.size()) - 1;
    // Gears beyond the list use its last clip: with three clips, gears 2 to 6 share the third. The
    // shift sound therefore marks a change of clip, not of gear.
    const std::shared_ptr<engine::audio::AudioClip>& clip = engineSounds[static_cast<size_t>(std::clamp(id, 0, last))];
    if (EngineAudioSource->clip() != clip) {
        if (gearShiftSound) {
            if (GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance())
                sounds->PlaySoundAtPoint(transform().position(), gearShiftSound, 1.0f);
        }
        EngineAudioSource->SetClip(clip);
    }
    if (!EngineAudioSource->isPlaying())
        EngineAudioSource->Play();
}

void CarController::BrakeEffect() {
    // A model without taillights gets no brake sound either.
    if (!carSpecific || carSpecific->Taillights.empty())
        return;
    // Acts only when the sound and the braking state differ, so a playing loop is not restarted
    // each step. Braking must begin above one gear band of speed to be heard, but once started the
    // loop goes on below it until braking ends or a wheel leaves the ground.
    if (BrakeAudioSource && BrakeAudioSource->isPlaying() != isBraking) {
        if (std::abs(speed) > speedToNextGear && isBraking)
            BrakeAudioSource->Play();
        else
            BrakeAudioSource->Stop();
    }
    if (!OnGround() && BrakeAudioSource)
        BrakeAudioSource->Stop();
    // The first light stands for the whole set, so the lights have to be switched together.
    const Ref<engine::GameObject>& first = carSpecific->Taillights.front();
    if (first && first->activeSelf() != isBraking) {
        for (const Ref<engine::GameObject>& light : carSpecific->Taillights) {
            if (light)
                light->SetActive(isBraking);
        }
    }
}

void CarController::Particles(const engine::physics::Collision& collision) {
    if (collision.contacts.empty() || !ScratchParticles)
        return;
    const Vector3 n = collision.contacts.front().normal;
    const Vector3 v = collision.relativeVelocity;
    // The direction of sliding along the surface: the contact velocity with its part along the
    // normal removed, at unit length. For n = (0, 1, 0) and v = (5, -4, 0) it is (1, 0, 0). The
    // slide speed of 5 exceeds 3 and its share 5 / 6.4 = 0.78 exceeds 0.7, so sparks fly; v = (4,
    // -5, 0) has a share of 0.62 and counts as a blow, not a scratch.
    const Vector3 t = Vector3::Cross(Vector3::Cross(n, v).normalized(), n);
    if (std::abs(Vector3::Dot(t, v)) <= minScratchVelocity || Vector3::Dot(t, v.normalized()) <= normalizedImpactAngle)
        return;
    GlobalComponent::PoolManager& pool = GlobalComponent::PoolManager::Instance();
    // Sparks are worth no ending of the game: at the pool's limit the scratch goes without.
    const Ref<engine::GameObject> sparks =
        pool.TryGetFromPool(ScratchParticles, collision.contacts.front().point, engine::Quaternion::LookRotation(t + v));
    if (sparks)
        pool.ReturnToPoolWithDelay(sparks, ScratchLifeTime);
}

void CarController::StopVehicle(bool inMoment) {
    // Without inMoment the body keeps its velocity and is slowed by the wheels alone.
    if (inMoment && MainRigidbody)
        MainRigidbody->SetVelocity(Vector3::zero());
    for (const Ref<WheelCollider>& wheel : wheels)
        wheel->brakeTorque = BrakeTorque;
    if (vehicleStatus && vehicleStatus->MainCollider && standartFrictionMaterial)
        vehicleStatus->MainCollider->sharedMaterial = standartFrictionMaterial;
}

bool CarController::EnabledToExit() {
    // One grounded wheel is enough to get out. Unlike OnGround, this is false for a car without
    // wheels.
    return std::any_of(wheels.begin(), wheels.end(),
                       [](const Ref<WheelCollider>& wheel) { return wheel && wheel->isGrounded(); });
}

void CarController::Drowning() {
    if (!inited)
        return;
    DisableEngine();
    if (EngineAudioSource)
        EngineAudioSource->Stop();
    for (const Ref<WheelCollider>& wheel : wheels)
        wheel->brakeTorque = BrakeTorque;
}

void CarController::Animate(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    // Fetched here as well, so the door animation does not depend on Init having run.
    carSpecific = VehicleSpecific.As<CarSpecific>();
    if (carSpecific && carSpecific->CarAnimator && drivableVehicle && drivableVehicle->AnimateGetInOut) {
        carSpecific->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, true);
        carSpecific->CarAnimator->SetTrigger(CarSpecific::LeftDoorOpenTrigger);
    }
}

void CarController::DeInit(DeInitCallback callbackAfterDeInit) {
    // Must come before the wheel lists are cleared, because StopVehicle brakes through them.
    StopVehicle(false);
    if (EngineAudioSource)
        EngineAudioSource->Stop();
    if (BrakeAudioSource)
        BrakeAudioSource->Stop();
    IsInitialized = false;
    wheels.clear();
    steerWheels.clear();
    engineEnabled = true;
    const bool animated = carSpecific && carSpecific->CarAnimator && DrivableVehicle && DrivableVehicle->AnimateGetInOut;
    inited = false;
    if (animated) {
        carSpecific->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, false);
        carSpecific->CarAnimator->SetTrigger(CarSpecific::LeftDoorOpenTrigger);
        // The callback is kept until the get-out animation ends, because the base DeInit receives
        // it only then.
        deInitAction = std::move(callbackAfterDeInit);
        Invoke("DeferredDeInit", carSpecific->GetOutAnimationTime);
        return;
    }
    VehicleController::DeInit(std::move(callbackAfterDeInit));
}

void CarController::DeferredDeInit() {
    // FinishDeInit can call this ahead of the timer; cancelling keeps the timer from running it a
    // second time.
    CancelInvoke("DeferredDeInit");
    // The member is emptied before the base class gets the callback, so a callback that starts
    // another DeInit finds no stale action.
    DeInitCallback callback = std::move(deInitAction);
    deInitAction = nullptr;
    carSpecific = nullptr;
    VehicleController::DeInit(std::move(callback));
}

void CarController::FinishDeInit() {
    // Completes a pending de-initialisation at once instead of waiting for the animation; with
    // none pending it does nothing.
    if (IsInvoking("DeferredDeInit"))
        DeferredDeInit();
}

}  // namespace Game::Vehicle
