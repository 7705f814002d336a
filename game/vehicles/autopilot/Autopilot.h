#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/vehicles/autopilot/CollisionTrigger.h"

class HitEntity;

namespace Game::Vehicle {

class DrivableVehicle;
class SteeringWheels;

// Drives a police car or an enemy transformer car without a road graph, by pushing its body with forces and
// wheel torques: it chases the player (the navigation agent plans the way beyond 30 m, closer it heads
// straight for a point ahead of him), feels its way with five sensor boxes, backs out when it is stuck, and
// when it has caught a player who stands still it stops and lets its driver out. It can also tour a closed
// ring of waypoints, and a tour stops for a still player the same way. Pooled; the traffic manager parents
// it under the car it drives.
class Autopilot : public engine::Behaviour {
    ENGINE_COMPONENT(Autopilot)

public:
    enum class Tactic : int32_t {
        Chase = 0,
        WaypointTour = 1,
    };
    using Sensor = CollisionTrigger::Sensor;

    static constexpr std::string_view WaterAreaName = "Water";
    // Degrees of wheel steer at full steering.
    static constexpr int32_t SteerMaxAngle = 60;
    static constexpr int32_t RotateForce = 10000;
    static constexpr int32_t PullForce = 300000;
    static constexpr int32_t EngineTorque = 10000;
    static constexpr float BrakeTorque = 10.0f;
    // Push factor while the throttle opposes the motion.
    static constexpr float OnBrakeForceMultiplier = 3.0f;
    static constexpr int32_t StabilizationForce = 1000000;
    // Metres.
    static constexpr float CheckDistance = 10.0f;
    // Km/h.
    static constexpr float SpeedLimit = 100.0f;
    static constexpr float SpeedAccuracy = 5.0f;
    // Metres.
    static constexpr float CheckChaseDistance = 2.0f;
    static constexpr float NavigatorToUseDistance = 30.0f;
    static constexpr float TargetForwardShift = 5.0f;
    // Sensor length per m/s, and the m/s from which the sensors stop growing.
    static constexpr float SensorSizeVelocityFactor = 0.6f;
    static constexpr float MaxSensorVelocity = 50.0f;
    // Km/h below which the car counts as not moving; seconds of that after which it is stuck.
    static constexpr float StackVelocity = 3.0f;
    static constexpr float StackTimeToAction = 3.0f;
    static constexpr float OneWayTime = 1.0f;
    // Km/h: the target must be slower for the driver to be let out.
    static constexpr float MaxTargetVelocityToDrop = 5.0f;
    // Seconds between two drop checks.
    static constexpr float ExitBlockedCheckFreq = 2.0f;
    // Metres ahead along the path where the drop check looks for water.
    static constexpr float DropPathSampleDistance = 50.0f;
    // M/s below which the car may let its driver out.
    static constexpr float DropSpeed = 5.0f;
    static constexpr float SensorsResizeTime = 0.5f;
    // Seconds between two destinations given to the agent.
    static constexpr float DestinationTimeOut = 1.0f;

    // Length factor and offset of each sensor, by CollisionTrigger::Sensor.
    static constexpr std::array<float, CollisionTrigger::SensorCount> SensorsExpanders{2.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr std::array<float, CollisionTrigger::SensorCount> SensorsShift{0.0f, 0.0f, 0.0f, 3.0f, 3.0f};

    Autopilot() = default;
    // Designer values; the vehicle, the target and the run belong to each copy.
    Autopilot(const Autopilot& other);

    // The parent of the sensor boxes.
    engine::Ref<engine::GameObject> Triggers;
    engine::Ref<engine::nav::NavMeshAgent> NavMeshAgent;
    // Layers that block the driver's door.
    int32_t DropPassengersBlockingLayer = 0;
    bool DriverExit = false;
    bool DriverWasKilled = false;
    // Metres, horizontally.
    float MaxDistanceToDrop = 20.0f;

    void InitChase(const engine::Ref<engine::physics::Rigidbody>& vehicleBody);
    void InitWaypointTour(const std::vector<engine::Ref<engine::Transform>>& tour,
                          const engine::Ref<engine::physics::Rigidbody>& vehicleBody);
    void DeInit();
    // Stops the car where it is and lets the crew out.
    virtual void DropPassangers();
    virtual void DropedCopKillEvent();
    virtual void ChangeDropedCopKillEvent();
    // Another driver took the wheel: the autopilot lets go of the car and stays stopped until its pool return.
    void StopDriving();
    void OnSensorStay(const engine::physics::Collider& otherCollider, Sensor sensor);
    void DropSensorsStatus();

    bool IsWorking() const { return isWorking; }
    bool IsStacked() const { return isStacked; }
    Tactic CurrentTactic() const { return tactic; }
    float CruiseVelocity() const { return cruiseVel; }
    int32_t WaypointIndex() const { return waypointIndex; }
    bool SensorFlag(Sensor sensor) const;
    engine::Ref<engine::physics::BoxCollider> SensorBox(Sensor sensor) const;
    const engine::Ref<DrivableVehicle>& Vehicle() const { return drivableVehicle; }
    // The throttle and steering of the last physics step, each within -1 .. 1.
    float LastThrottle() const { return lastThrottle; }
    float LastSteer() const { return lastSteer; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    // Stops the car and its agent: no push, brakes on.
    void HaltVehicle();
    engine::Ref<HitEntity> PlayerBody() const;

    engine::Ref<DrivableVehicle> drivableVehicle;
    engine::Ref<engine::physics::Rigidbody> rootBody;
    bool isWorking = false;

private:
    void Init(Tactic newTactic, const engine::Ref<engine::physics::Rigidbody>& vehicleBody);
    void SetUpSensors();
    void ResizeSensors();
    void Drowning();
    // The police driver gets out alive, or his body is laid out; false when nobody sat at the wheel.
    bool LetDriverOut();
    void ChaseStep(float step);
    void TourStep(float step);
    // Close to a target that stands still: brake, line up with it and let the driver out when the door is
    // free. False when the target is too far or too fast.
    bool CloseIn(const engine::physics::Rigidbody& chased, float step);
    bool DropPathIsClear() const;
    void ProceedSensors(float& throttle, float& steer, float shouldBeSpeed) const;
    void ProceedStack(float& throttle, float& steer, float step);
    void ApplyThrottle(float throttle, float step);
    void ApplySteering(float steer, float step);
    void SetDestination(const engine::Vector3& point, float timeOut);
    engine::Vector3 DesiredDirection() const;
    void SetBrakes(float torque) const;
    void StopAgent() const;
    engine::Ref<engine::physics::Rigidbody> ChaseTarget();

    std::vector<engine::Ref<engine::Transform>> waypoints;
    int32_t waypointIndex = 0;
    Tactic tactic = Tactic::Chase;
    engine::Ref<engine::physics::Rigidbody> target;
    engine::Ref<HitEntity> chasedPlayer;
    engine::Ref<engine::physics::Rigidbody> chasedPlayerBody;
    int32_t waterMask = 0;
    std::vector<engine::Ref<engine::physics::WheelCollider>> wheels;
    engine::Ref<SteeringWheels> steeringWheels;
    engine::Ref<engine::audio::AudioSource> engineAudioSource;
    engine::Ref<HitEntity> instanceDriver;
    uint64_t instanceDriverDiedToken = 0;
    float speed = 0.0f;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    float cruiseVel = 20.0f;
    float lastTimeSetDestination = -1000.0f;
    std::array<bool, CollisionTrigger::SensorCount> sensorFlags{};
    float stackTimer = 0.0f;
    bool isStacked = false;
    float exitBlockTime = 0.0f;
    int32_t stackSteerSign = 0;
    std::array<engine::Ref<engine::physics::BoxCollider>, CollisionTrigger::SensorCount> sensors{};
    float lastThrottle = 0.0f;
    float lastSteer = 0.0f;
    // The tours' cruise speeds; each autopilot instance runs a sequence of its own.
    engine::RandomGenerator cruiseRandom;
};

}  // namespace Game::Vehicle
