/*
 * Turns two input axes into motor torque, brake torque and a turning torque on the body, and
 * derives the wheel, track, sound and smoke effects from the resulting motion. Init copies the
 * tank's parts, subscribes to the game volume and borrows emitters from the pool; DeInit gives
 * these back and leaves the brakes on. Between them FixedUpdate does the driving, and Update
 * places the wheel models and advances the rotation values that the gears and track textures read.
 * The joined collider list, left side first, is shared by the brakes, the dust and the rpm checks.
 */
#include "game/vehicles/controllers/TankController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/character/player/Player.h"
#include "game/core/controls/Controls.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/SoundManager.h"
#include "game/progression/stats/StatsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/kinds/DrivableTank.h"

namespace Game::Vehicle {

using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::physics::WheelCollider;
using engine::render::ParticleEmitter;
using GlobalComponent::Controls;
using GlobalComponent::PoolManager;
using Managers::SoundManager;
using Wheels = std::vector<Ref<WheelCollider>>;

namespace {

// The player's driving stat, a multiplier; 0 when it is not listed or there is no player.
float DrivingMaxSpeedStat(const Ref<Character::CharacterController::Player>& player) {
    using Character::Stats::StatsList;
    // The player's own stats come first and the shared manager stands in without a player. A
    // result of 0 makes MaxSpeed 0 in Init, and then any movement cuts the motor torque.
    if (player)
        return player->stats.GetPlayerStat(StatsList::DrivingMaxSpeed);
    const Character::Stats::StatsManager* stats = Character::Stats::StatsManager::Instance();
    return stats != nullptr ? stats->GetPlayerStat(StatsList::DrivingMaxSpeed) : 0.0f;
}

// Muting reads as volume 0, so the rest of the controller needs no separate mute flag.
float GameSoundVolume() {
    const SoundManager& sound = SoundManager::instance();
    return sound.GameSoundMuted() ? 0.0f : sound.GetSoundValue();
}

// An index past the end or an empty handle reads as a wheel at rest, so callers can ask for wheel
// 0 of an empty list.
float Rpm(const Wheels& wheels, size_t index) {
    return index < wheels.size() && wheels[index] ? wheels[index]->rpm() : 0.0f;
}

bool Grounded(const Wheels& wheels, size_t index) {
    return index < wheels.size() && wheels[index] && wheels[index]->isGrounded();
}

// A tank needs its third wheel on each side and a track bone for every road wheel.
void CheckSides(const DrivableTank& tank) {
    // SteerCheckWheel is an index, so a size greater than 2 means at least three wheels.
    const bool wheels = tank.WheelCollidersLeft.size() > TankController::SteerCheckWheel &&
                        tank.WheelCollidersRight.size() > TankController::SteerCheckWheel;
    if (!wheels)
        throw std::runtime_error(tank.gameObject().name() + " DrivableTank needs three wheel colliders a side");
    const bool bones = tank.TrackBoneTransformsLeft.size() >= tank.WheelTransformLeft.size() &&
                       tank.TrackBoneTransformsRight.size() >= tank.WheelTransformsRight.size();
    if (!bones)
        throw std::runtime_error(tank.gameObject().name() + " DrivableTank needs a track bone for each wheel model");
}

}  // namespace

void TankController::Init(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    const Ref<DrivableTank> tank = drivableVehicle.As<DrivableTank>();
    // Checked before any state changes, so a throw leaves no subscription or borrowed emitter
    // behind. A vehicle of another kind skips both this check and the copying.
    if (tank)
        CheckSides(*tank);
    engineEnabled = true;
    VehicleController::Init(drivableVehicle);
    groundMask = engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject", "Default"});
    // Must come before SoundInit, which starts the source at currentVolume.
    FollowGameSound();
    SoundInit(EngineRunningAudioSource, EngineRunningAudioClip);
    // Must come before SmokeInit and the rotation lists below, which use the copied exhaust point
    // and colliders.
    CopyFromTank(drivableVehicle);
    // Computed from the vehicle's own value on each Init, so the stat does not compound over
    // drives: 60 with a stat of 1.2 gives 72 each time.
    MaxSpeed = drivableVehicle->MaxSpeed * DrivingMaxSpeedStat(player);
    SmokeInit();
    if (MainRigidbody)
        MainRigidbody->maxAngularVelocity = MaxAngularVelocity;
    // One angle per collider, not per model, since the angles advance by collider rpm.
    rotationValueLeft.assign(WheelCollidersLeft.size(), 0.0f);
    rotationValueRight.assign(WheelCollidersRight.size(), 0.0f);
    reversing = false;
    motorInput = steerInput = 0.0f;
    speed = acceleration = lastVelocity = 0.0f;
    engineRPM = MinEngineRPM;
}

// The volume follows the game sound as it is set, and only for the drive: a pooled controller subscribes
// once per drive.
void TankController::FollowGameSound() {
    // Dropping an earlier subscription first keeps at most one alive when Init runs again without
    // a DeInit.
    StopFollowingGameSound();
    currentVolume = GameSoundVolume();
    const Ref<TankController> self(this);
    gameSoundToken = SoundManager::instance().GameSoundChanged.Add([self](float newValue) {
        if (self)
            self->currentVolume = newValue;
    });
}

void TankController::StopFollowingGameSound() {
    // The token doubles as the subscribed flag, so a second call does nothing.
    if (gameSoundToken == 0)
        return;
    SoundManager::instance().GameSoundChanged.Remove(gameSoundToken);
    gameSoundToken = 0;
}

void TankController::SoundInit(const Ref<engine::audio::AudioSource>& source,
                               const std::shared_ptr<engine::audio::AudioClip>& clip) {
    if (!source)
        return;
    // The clip, loop and volume are set before Play, so the first sound heard already has them.
    source->SetClip(clip);
    source->loop = true;
    source->SetVolume(currentVolume);
    source->Play();
}

void TankController::CopyFromTank(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    const Ref<DrivableTank> tank = drivableVehicle.As<DrivableTank>();
    if (!tank)
        return;
    WheelTransformLeft = tank->WheelTransformLeft;
    WheelTransformsRight = tank->WheelTransformsRight;
    WheelCollidersLeft = tank->WheelCollidersLeft;
    WheelCollidersRight = tank->WheelCollidersRight;
    UselessGearTransformsLeft = tank->UselessGearTransformsLeft;
    UselessGearTransformsRight = tank->UselessGearTransformsRight;
    TrackBoneTransformsLeft = tank->TrackBoneTransformsLeft;
    TrackBoneTransformsRight = tank->TrackBoneTransformsRight;
    TrackObjectLeft = tank->TrackObjectLeft;
    TrackObjectRight = tank->TrackObjectRight;
    ExhaustGasPoint = tank->ExhaustGasPoint;
}

Ref<ParticleEmitter> TankController::TakeEmitter(const Ref<engine::GameObject>& prefab,
                                                 const Ref<engine::Transform>& parent) {
    // At the pool's limit the exhaust goes without its smoke.
    const Ref<engine::GameObject> object = PoolManager::Instance().TryGetFromPool(prefab);
    if (!object)
        return nullptr;
    // The parent is set first, because the zero position and identity rotation are meant relative
    // to it.
    engine::Transform& at = object->transform();
    at.SetParent(parent);
    at.SetLocalPosition(Vector3::zero());
    at.SetLocalRotation(Quaternion::identity());
    return object->GetComponent<ParticleEmitter>();
}

void TankController::SmokeInit() {
    if (ExhaustGasPoint) {
        const Ref<engine::Transform> point = engine::MakeRef(ExhaustGasPoint->transform());
        if (HeavyExhaustGas)
            initedHeavyExhaustGas = TakeEmitter(HeavyExhaustGas, point);
        if (NormalExhaustGas)
            initedNormalExhaustGas = TakeEmitter(NormalExhaustGas, point);
    }
    // Left wheels come first, so index 0 is the first left wheel, which Braking and Inputs read.
    // With five wheels a side, the right ones start at index 5.
    allWheelColliders = WheelCollidersLeft;
    allWheelColliders.insert(allWheelColliders.end(), WheelCollidersRight.begin(), WheelCollidersRight.end());
    if (!WheelSlipPrefab)
        return;
    const Quaternion bodyRotation = MainRigidbody ? MainRigidbody->transform().rotation() : transform().rotation();
    for (const Ref<WheelCollider>& wheel : allWheelColliders) {
        // At the pool's limit a wheel goes without its dust; the list stays one entry a wheel.
        const Ref<engine::GameObject> dust =
            PoolManager::Instance().TryGetFromPool(WheelSlipPrefab, wheel->transform().position(), bodyRotation);
        if (dust)
            dust->transform().SetParent(engine::MakeRef(wheel->transform()));
        // Entry i belongs to allWheelColliders[i], which SmokeRate relies on. Entries are
        // appended, so SmokeDeinit must have emptied the list before another SmokeInit.
        wheelParticles.push_back(dust ? dust->GetComponent<ParticleEmitter>() : nullptr);
    }
}

// Clears the caller's handle as well, so an emitter goes back to the pool once even when
// DisableEngine is followed by DeInit.
void TankController::ReturnEmitter(Ref<ParticleEmitter>& emitter) {
    if (emitter)
        PoolManager::Instance().ReturnToPool(engine::MakeRef(emitter->gameObject()));
    emitter = nullptr;
}

void TankController::SmokeDeinit() {
    ReturnEmitter(initedHeavyExhaustGas);
    ReturnEmitter(initedNormalExhaustGas);
    for (Ref<ParticleEmitter>& dust : wheelParticles)
        ReturnEmitter(dust);
    wheelParticles.clear();
}

void TankController::Update() {
    // This does not test engineEnabled, so the models keep following the ground after the engine
    // is disabled.
    if (IsInitialized)
        WheelsAlign();
}

void TankController::WheelsAlign() {
    // Both sides' angles advance here before the texture offsets are computed from them.
    CalculateWheelsTransform(WheelTransformsRight, WheelCollidersRight, TrackBoneTransformsRight, rotationValueRight);
    CalculateWheelsTransform(WheelTransformLeft, WheelCollidersLeft, TrackBoneTransformsLeft, rotationValueLeft);
    CalculateTextureOffset(TrackObjectRight, rotationValueRight);
    CalculateTextureOffset(TrackObjectLeft, rotationValueLeft);
}

void TankController::CalculateWheelsTransform(const std::vector<Ref<engine::Transform>>& models, const Wheels& wheels,
                                              const std::vector<Ref<engine::Transform>>& bones,
                                              std::vector<float>& rotationValues) {
    if (rotationValues.empty() || !DrivableVehicle)
        return;
    const float scale = DrivableVehicle->transform().localScale().y;
    const float dt = engine::Time::deltaTime();
    // Every model on a side shows the middle wheel's angle, index 2 of five, so the side turns as
    // one. It is read before the loop advances it, so the models show the angle from the previous
    // frame.
    const float middle = rotationValues[Middle(rotationValues)];
    // The shortest list sets the count, so surplus models or colliders are left alone.
    const size_t count = std::min({models.size(), wheels.size(), rotationValues.size()});
    for (size_t i = 0; i < count; ++i) {
        const Ref<WheelCollider>& wheel = wheels[i];
        const Ref<engine::Transform>& model = models[i];
        if (!wheel || !model)
            continue;
        const engine::Transform& at = wheel->transform();
        const Vector3 centre = at.TransformPoint(wheel->center);
        const Vector3 up = at.up();
        const Ref<engine::Transform> bone = i < bones.size() ? bones[i] : Ref<engine::Transform>();
        engine::physics::RaycastHit hit;
        // The ray spans full suspension travel plus the radius. With travel 0.3, radius 0.5 and
        // scale 1 it reaches 0.8: a hit at 0.6 puts the model 0.1 below the centre, and a miss
        // hangs it at 0.3. A hit at exactly 0.8 also gives 0.3, so the model does not jump when
        // the ground drops out of reach.
        if (engine::physics::Physics::Raycast(centre, -up, hit, (wheel->suspensionDistance + wheel->radius) * scale,
                                              groundMask)) {
            model->SetPosition(hit.point + up * (wheel->radius * scale));
            if (bone)
                bone->SetPosition(hit.point + up * (TrackOffset * scale));
        } else {
            model->SetPosition(centre - up * (wheel->suspensionDistance * scale));
            if (bone)
                bone->SetPosition(centre - up * ((wheel->suspensionDistance + wheel->radius - TrackOffset) * scale));
        }
        // The spin is applied in the collider's own frame, about its local x axis.
        model->SetRotation(at.rotation() * Quaternion::Euler(middle, 0.0f, 0.0f));
        // At 100 rpm and a frame of 0.02 seconds the angle grows by 12 degrees.
        rotationValues[i] += wheel->rpm() * RpmMultipler * dt;
    }
}

void TankController::CalculateTextureOffset(const Ref<engine::render::Renderer>& track,
                                            const std::vector<float>& rotationValues) {
    if (!track || rotationValues.empty())
        return;
    const std::shared_ptr<engine::render::Material> material = track->material();
    if (!material)
        return;
    // A middle angle of 500 degrees with a scroll multiplier of 1 shifts the texture by 0.5. Both
    // maps take the same offset so that they slide together.
    const Vector2 offset(rotationValues[Middle(rotationValues)] / OffsetReducer * TrackScrollSpeedMultipler, 0.0f);
    material->SetTextureOffset("_MainTex", offset);
    material->SetTextureOffset("_BumpMap", offset);
}

void TankController::FixedUpdate() {
    // The base step runs even when the tank's own work below is skipped.
    VehicleController::FixedUpdate();
    if (!IsInitialized || !engineEnabled)
        return;
    AnimateGears(UselessGearTransformsRight, WheelCollidersRight,
                 rotationValueRight.empty() ? 0.0f : rotationValueRight[Middle(rotationValueRight)]);
    AnimateGears(UselessGearTransformsLeft, WheelCollidersLeft,
                 rotationValueLeft.empty() ? 0.0f : rotationValueLeft[Middle(rotationValueLeft)]);
    // Engine and Braking work with the inputs and speed stored by the previous step, because
    // Inputs refreshes them afterwards. The sound and smoke calls then see the new values.
    Engine();
    Braking();
    Inputs();
    AudioSetup();
    SmokeRate();
}

void TankController::AnimateGears(const std::vector<Ref<engine::Transform>>& gears, const Wheels& wheels,
                                  float middleRotation) {
    // Gear i borrows the orientation and steer angle of collider i, so gears beyond the number of
    // wheels stay still.
    const size_t count = std::min(gears.size(), wheels.size());
    for (size_t i = 0; i < count; ++i) {
        if (gears[i] && wheels[i])
            gears[i]->SetRotation(wheels[i]->transform().rotation() *
                                  Quaternion::Euler(middleRotation, wheels[i]->steerAngle, 0.0f));
    }
}

void TankController::Engine() {
    // Both sides are in speed value units, three times metres per second: a limit of 80 is reached
    // at about 26.7 m/s.
    if (speed > MaxSpeed) {
        for (const Ref<WheelCollider>& wheel : allWheelColliders)
            wheel->motorTorque = 0.0f;
    } else {
        // The opposite signs make positive steering add drive on the left and take it away on the
        // right.
        ApplyingMotorTorque(WheelCollidersLeft, 1);
        ApplyingMotorTorque(WheelCollidersRight, -1);
    }
    if (!MainRigidbody)
        return;
    // One side's third wheel touching the ground is enough to allow the turning torque.
    const bool grounded = Grounded(WheelCollidersLeft, SteerCheckWheel) || Grounded(WheelCollidersRight, SteerCheckWheel);
    const Vector3 localSpin = MainRigidbody->transform().InverseTransformDirection(MainRigidbody->angularVelocity());
    // The torque stops once the body spins at 1 radian per second about its own vertical axis,
    // well under MaxAngularVelocity. Reversing turns its direction around; Inputs flips the
    // steering only when not reversing, so the two flips never cancel each other.
    if (grounded && std::abs(localSpin.y) < 1.0f)
        MainRigidbody->AddRelativeTorque((reversing ? Vector3::down() : Vector3::up()) * (steerInput * SteerTorque),
                                         engine::physics::ForceMode::Acceleration);
}

void TankController::ApplyingMotorTorque(const Wheels& wheelsArray, int32_t steerInputCounter) {
    const float side = static_cast<float>(steerInputCounter);
    for (const Ref<WheelCollider>& wheel : wheelsArray) {
        // Here motorInput is negative, so the torque pushes backwards, equally on both rows and
        // without a ground check.
        if (reversing) {
            wheel->motorTorque = speed < ReverseMaxSpeed ? EngineTorque * motorInput : 0.0f;
        } else if (wheel->isGrounded() && std::abs(wheel->rpm()) < MaxWheelRpm) {
            // Full throttle with steering 0.5 gives 1 on the left and 0.5 on the right; no
            // throttle with steering 1 gives 1 and -1, a turn on the spot. Negative throttle
            // counts as 0 here, leaving the slowing to Braking.
            const float drive = Mathf::Clamp(Mathf::Clamp(motorInput, 0.0f, 1.0f) +
                                                 Mathf::Clamp(side * steerInput, -1.0f, 1.0f),
                                             -1.0f, 1.0f);
            wheel->motorTorque = EngineTorque * drive * EngineTorqueCurve.Evaluate(speed);
        } else {
            wheel->motorTorque = 0.0f;
        }
    }
}

void TankController::Braking() {
    const float firstRpm = Rpm(allWheelColliders, 0);
    float torque = 0.0f;
    // Throttle at -0.5 with the first left wheel above 50 rpm brakes with 125 of 250; below 50 rpm
    // Inputs switches to reversing instead. With the throttle released, a light brake of 50 acts
    // under speed value 25, but not while steering, since it would resist a turn on the spot.
    if (motorInput != 0.0f)
        torque = motorInput < -0.1f && firstRpm > MinSpeedToHardBrake ? BrakeTorque * std::abs(motorInput) : 0.0f;
    else
        torque = speed < SmoothBrakeSpeed && std::abs(steerInput) < 0.1f ? BrakeTorque / SmoothBrakeTorqueReducer : 0.0f;
    SetBrakes(torque);
}

// The torque stays on the wheels until the next call, which is why Braking writes it every step,
// zero included.
void TankController::SetBrakes(float torque) {
    for (const Ref<WheelCollider>& wheel : allWheelColliders)
        wheel->brakeTorque = torque;
}

void TankController::Inputs() {
    motorInput = Controls::GetAxis(ThrottleAxeName);
    steerInput = Controls::GetAxis(SteerAxeName);
    // The rpm is signed, so a wheel already rolling backwards still counts as below the threshold
    // and reverse stays engaged.
    reversing = motorInput < 0.0f && Rpm(allWheelColliders, 0) < SpeedToReversing;
    // When both sides roll backwards without reverse, as on a slope, steering is mirrored. This
    // needs the fresh reversing value from the line above.
    if (Rpm(WheelCollidersLeft, 0) < MoveDownRpm && Rpm(WheelCollidersRight, 0) < MoveDownRpm && !reversing)
        steerInput = -steerInput;
    if (MainRigidbody) {
        const float dt = engine::Time::fixedDeltaTime();
        const Vector3 velocity = MainRigidbody->velocity();
        // The magnitude has no direction, so reversing at 10 m/s also reads as 30.
        speed = velocity.magnitude() * ToShowSpeedMultipler;
        const float forward = MainRigidbody->transform().InverseTransformDirection(velocity).z;
        // Uses signed forward velocity: going from 4.0 to 4.1 m/s in 0.02 seconds is 5 m/s², which
        // sets the drag to 0.5. Slowing down clamps the drag to 0.
        acceleration = dt > 0.0f ? (forward - lastVelocity) / dt : 0.0f;
        lastVelocity = forward;
        MainRigidbody->drag = Mathf::Clamp(acceleration / AccelerationReducer, 0.0f, 1.0f);
    }
    // Wheels at 100 rpm on both sides give 2000 with the default limits. Sides turning against
    // each other cancel out, so a turn on the spot stays near MinEngineRPM.
    engineRPM = Mathf::Clamp(std::abs(Rpm(WheelCollidersLeft, 0) + Rpm(WheelCollidersRight, 0)) * EngineRpmMultipler +
                                 MinEngineRPM,
                             MinEngineRPM, MaxEngineRPM);
}

void TankController::AudioSetup() {
    if (!EngineRunningAudioSource)
        return;
    const float dt = engine::Time::fixedDeltaTime();
    // Only forward throttle counts towards pitch, and the lower bound of 0.35 keeps an idling
    // engine audible in the blend.
    const float load = Mathf::Clamp(Mathf::Clamp(motorInput, 0.0f, 1.0f) + Mathf::Clamp(std::abs(steerInput), 0.0f, 0.5f),
                                    0.35f, 0.85f);
    // At idle with the default limits the fraction is about 0.056 plus 0.35, which gives a target
    // pitch of about 0.64.
    const float target =
        Mathf::Lerp(0.4f, 1.0f, (engineRPM - MinEngineRPM / 1.5f) / (MinEngineRPM + MaxEngineRPM) + load);
    // Each step closes a fraction of the gap, 4 percent at a step of 0.02, so the pitch glides
    // instead of jumping.
    EngineRunningAudioSource->SetPitch(Mathf::Lerp(EngineRunningAudioSource->pitch(), target, 2.0f * dt));
    // Unlike the pitch load, this counts reverse throttle too. A changed game volume enters
    // through currentVolume and fades in at the same rate.
    const float work = Mathf::Clamp(Mathf::Clamp(std::abs(motorInput), 0.0f, 1.0f) +
                                        Mathf::Clamp(std::abs(steerInput), 0.0f, 1.0f),
                                    0.35f, 0.85f);
    EngineRunningAudioSource->SetVolume(
        Mathf::Lerp(EngineRunningAudioSource->volume(), work * currentVolume, 2.0f * dt));
}

void TankController::SmokeRate() {
    for (size_t i = 0; i < wheelParticles.size(); ++i) {
        // Dust needs both speed and contact, so a wheel in the air raises none.
        if (wheelParticles[i])
            wheelParticles[i]->emit = speed > SmokeInitMinSpeed && Grounded(allWheelColliders, i);
    }
    // This exhaust belongs to standing and slow driving; the heavy one below follows the controls
    // and can emit at any speed.
    if (initedNormalExhaustGas)
        initedNormalExhaustGas->emit = speed < NormalExhaustMaxSpeed;
    if (initedHeavyExhaustGas)
        initedHeavyExhaustGas->emit = std::abs(motorInput) > 0.1f || std::abs(steerInput) > 0.1f;
}

void TankController::StopEngineSound() {
    if (EngineRunningAudioSource)
        EngineRunningAudioSource->Stop();
}

void TankController::DisableEngine() {
    // Stops the driving part of FixedUpdate until the next Init sets it again. The volume
    // subscription stays until DeInit.
    engineEnabled = false;
    SmokeDeinit();
    StopEngineSound();
}

void TankController::Drowning() {
    DisableEngine();
    // Braking no longer runs once the engine is disabled, so this torque is not overwritten by the
    // next step.
    SetBrakes(BrakeTorque);
}

void TankController::DeInit(DeInitCallback callbackAfterDeInit) {
    engineEnabled = false;
    StopFollowingGameSound();
    StopEngineSound();
    SmokeDeinit();
    // The parked tank holds where it was left.
    SetBrakes(BrakeTorque * DeInitBrakeMultipler);
    // No later step resets the motors after the engine is disabled, so the last drive torque is
    // cleared here.
    for (const Ref<WheelCollider>& wheel : allWheelColliders)
        wheel->motorTorque = 0.0f;
    // The callback is passed on last, when the sound, subscription and emitters have already been
    // released.
    VehicleController::DeInit(std::move(callbackAfterDeInit));
}

}  // namespace Game::Vehicle
