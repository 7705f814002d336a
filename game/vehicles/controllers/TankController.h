#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/controllers/VehicleController.h"

namespace Game::Vehicle {

// The tank's driving controller. The throttle drives both rows of wheels, the steering drives the rows
// against each other and adds a turning torque, so the tank spins on the spot; pulled back at low wheel
// speed the throttle drives it in reverse. It turns the road wheels, track bones and track texture, idles
// and revs the engine sound, and shows exhaust and dust.
class TankController : public VehicleController {
    ENGINE_COMPONENT(TankController)

public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    // Radians per second: the body's top angular speed.
    static constexpr float MaxAngularVelocity = 5.0f;
    // Degrees per second per rpm.
    static constexpr float RpmMultipler = 6.0f;
    // Wheels spinning this fast get no drive torque.
    static constexpr float MaxWheelRpm = 1000.0f;
    static constexpr float SmoothBrakeTorqueReducer = 5.0f;
    static constexpr float SmoothBrakeSpeed = 25.0f;
    static constexpr float MinSpeedToHardBrake = 50.0f;
    static constexpr float SpeedToReversing = 50.0f;
    // Rpm of a wheel rolling backwards.
    static constexpr float MoveDownRpm = -10.0f;
    static constexpr float AccelerationReducer = 10.0f;
    static constexpr float ToShowSpeedMultipler = 3.0f;
    static constexpr float EngineRpmMultipler = 5.0f;
    static constexpr float SmokeInitMinSpeed = 25.0f;
    static constexpr float NormalExhaustMaxSpeed = 15.0f;
    static constexpr float DeInitBrakeMultipler = 10.0f;
    static constexpr float OffsetReducer = 1000.0f;
    // The speed value up to which reverse drives.
    static constexpr float ReverseMaxSpeed = 30.0f;
    // The steering torque looks at this wheel of each side.
    static constexpr size_t SteerCheckWheel = 2;

    TankController() = default;
    // A template's drive state is at rest, so a copy takes it as it is.
    TankController(const TankController& other) = default;

    // Metres above the ground contact.
    float TrackOffset = 0.0f;
    float TrackScrollSpeedMultipler = 1.0f;
    // Motor torque factor by speed value.
    engine::AnimationCurve EngineTorqueCurve = engine::AnimationCurve::Constant(0.0f, 100.0f, 1.0f);
    float EngineTorque = 250.0f;
    float BrakeTorque = 250.0f;
    float MinEngineRPM = 1000.0f;
    float MaxEngineRPM = 5000.0f;
    // Speed value above which no motor torque is given; replaced at Init.
    float MaxSpeed = 80.0f;
    float SteerTorque = 3.0f;
    engine::Ref<engine::audio::AudioSource> EngineRunningAudioSource;
    std::shared_ptr<engine::audio::AudioClip> EngineRunningAudioClip;
    engine::Ref<engine::GameObject> WheelSlipPrefab;
    engine::Ref<engine::GameObject> NormalExhaustGas;
    engine::Ref<engine::GameObject> HeavyExhaustGas;

    // Copied from the tank at Init.
    std::vector<engine::Ref<engine::Transform>> WheelTransformLeft;
    std::vector<engine::Ref<engine::Transform>> WheelTransformsRight;
    std::vector<engine::Ref<engine::physics::WheelCollider>> WheelCollidersLeft;
    std::vector<engine::Ref<engine::physics::WheelCollider>> WheelCollidersRight;
    std::vector<engine::Ref<engine::Transform>> UselessGearTransformsLeft;
    std::vector<engine::Ref<engine::Transform>> UselessGearTransformsRight;
    std::vector<engine::Ref<engine::Transform>> TrackBoneTransformsLeft;
    std::vector<engine::Ref<engine::Transform>> TrackBoneTransformsRight;
    engine::Ref<engine::render::Renderer> TrackObjectLeft;
    engine::Ref<engine::render::Renderer> TrackObjectRight;
    engine::Ref<engine::GameObject> ExhaustGasPoint;

    bool EngineEnabled() const { return engineEnabled; }
    bool Reversing() const { return reversing; }
    // The speed value: the body's speed in m/s times ToShowSpeedMultipler.
    float SpeedValue() const { return speed; }
    float EngineRPM() const { return engineRPM; }
    float CurrentVolume() const { return currentVolume; }
    const std::vector<engine::Ref<engine::physics::WheelCollider>>& AllWheelColliders() const {
        return allWheelColliders;
    }
    const std::vector<engine::Ref<engine::render::ParticleEmitter>>& WheelParticles() const {
        return wheelParticles;
    }
    const engine::Ref<engine::render::ParticleEmitter>& NormalExhaust() const { return initedNormalExhaustGas; }
    const engine::Ref<engine::render::ParticleEmitter>& HeavyExhaust() const { return initedHeavyExhaustGas; }

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Tank; }
    void Init(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle) override;
    void DeInit(DeInitCallback callbackAfterDeInit) override;
    void DisableEngine() override;
    void Drowning() override;

    void SoundInit(const engine::Ref<engine::audio::AudioSource>& source,
                   const std::shared_ptr<engine::audio::AudioClip>& clip);
    void SmokeInit();
    void SmokeDeinit();
    void WheelsAlign();
    void AnimateGears(const std::vector<engine::Ref<engine::Transform>>& gears,
                      const std::vector<engine::Ref<engine::physics::WheelCollider>>& wheels, float middleRotation);
    void Engine();
    void Braking();
    void Inputs();
    void AudioSetup();
    void SmokeRate();
    void CalculateWheelsTransform(const std::vector<engine::Ref<engine::Transform>>& models,
                                  const std::vector<engine::Ref<engine::physics::WheelCollider>>& wheels,
                                  const std::vector<engine::Ref<engine::Transform>>& bones,
                                  std::vector<float>& rotationValues);
    void CalculateTextureOffset(const engine::Ref<engine::render::Renderer>& track,
                                const std::vector<float>& rotationValues);
    void ApplyingMotorTorque(const std::vector<engine::Ref<engine::physics::WheelCollider>>& wheelsArray,
                             int32_t steerInputCounter);

    void Update() override;
    void FixedUpdate() override;

private:
    void CopyFromTank(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle);
    void FollowGameSound();
    void StopFollowingGameSound();
    void ReturnEmitter(engine::Ref<engine::render::ParticleEmitter>& emitter);
    void SetBrakes(float torque);
    void StopEngineSound();
    engine::Ref<engine::render::ParticleEmitter> TakeEmitter(const engine::Ref<engine::GameObject>& prefab,
                                                            const engine::Ref<engine::Transform>& parent);
    static size_t Middle(const std::vector<float>& rotationValues) { return rotationValues.size() / 2; }

    bool reversing = false;
    std::vector<engine::Ref<engine::physics::WheelCollider>> allWheelColliders;
    std::vector<float> rotationValueLeft;
    std::vector<float> rotationValueRight;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float lastVelocity = 0.0f;
    float engineRPM = 0.0f;
    float motorInput = 0.0f;
    float steerInput = 0.0f;
    float currentVolume = 1.0f;
    std::vector<engine::Ref<engine::render::ParticleEmitter>> wheelParticles;
    engine::Ref<engine::render::ParticleEmitter> initedNormalExhaustGas;
    engine::Ref<engine::render::ParticleEmitter> initedHeavyExhaustGas;
    // The game-sound subscription of the current drive, 0 while none.
    uint64_t gameSoundToken = 0;
    int32_t groundMask = 0;
};

}  // namespace Game::Vehicle
