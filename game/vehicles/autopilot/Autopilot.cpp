/*
 * Drives a vehicle without a player: it chases the player or follows waypoints, and lets its
 * driver out once it stands close enough to a slow target. Awake finds the sensor boxes, one of
 * the Init calls binds a vehicle body, and DeInit clears the run for the next vehicle. In between,
 * sensor callbacks raise flags, and FixedUpdate turns them, the agent's planned direction and the
 * wanted speed into one throttle and one steer, then applies these as forces and wheel settings.
 * isWorking gates that loop, so clearing it is enough to end the driving.
 */
#include "game/vehicles/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/scenes/GameManager.h"
#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/SteeringWheels.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/world/traffic/TrafficManager.h"

namespace Game::Vehicle {

using engine::Ref;
using engine::Vector3;
using engine::physics::Rigidbody;

namespace {

// Limits and cruise speeds are kept in km/h while bodies report m/s, so one side is converted
// before a comparison: 10 m/s is 36 km/h.
constexpr float KmhPerMs = 3.6f;

// The sign of 0 is +1.
float Sign(float value) {
    // A car at rest thus counts as rolling forward: reversing from rest gets the brake multiplier
    // in ApplyThrottle, and the turning torque keeps its forward direction.
    return value >= 0.0f ? 1.0f : -1.0f;
}

// Height is left out, so a target on a bridge straight above the car is at distance 0.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
}

// A negative value would become a huge index, so callers that can meet a foreign value need only
// the upper bound check.
size_t Index(CollisionTrigger::Sensor sensor) {
    return static_cast<size_t>(sensor);
}

}  // namespace

// Only the set-up values are copied. Sensor boxes, wheels, the bound vehicle and the death
// listener belong to one instance; Awake and Init find them anew for the copy.
Autopilot::Autopilot(const Autopilot& other)
    : Behaviour(other),
      Triggers(other.Triggers),
      NavMeshAgent(other.NavMeshAgent),
      DropPassengersBlockingLayer(other.DropPassengersBlockingLayer),
      MaxDistanceToDrop(other.MaxDistanceToDrop) {}

// Set-up -------------------------------------------------------------------------------------------------

void Autopilot::Awake() {
    // The mask keeps the shift count within 0 to 31, since a shift by a negative count is
    // undefined; an area number of -1 would end up as bit 31.
    waterMask = 1 << (engine::nav::NavMesh::GetAreaFromName(WaterAreaName) & 31);
    if (!NavMeshAgent && Managers::GameManager::ShowDebugs)
        engine::Log::Error("NavMeshAgent not found");
    engineAudioSource = GetComponent<engine::audio::AudioSource>();
    // Must exist before the first working FixedUpdate, which uses it without a test.
    slowUpdateProc.emplace([this] { ResizeSensors(); }, SensorsResizeTime);
    if (!Triggers)
        return;
    for (const Ref<CollisionTrigger>& trigger : Triggers->GetComponentsInChildren<CollisionTrigger>(true)) {
        const auto index = Index(trigger->SensorType);
        // A trigger whose sensor type lies outside the array is passed over, and sensors without a
        // trigger stay null, which is why later code tests each box.
        if (index < sensors.size())
            sensors[index] = trigger->GetComponent<engine::physics::BoxCollider>();
    }
}

// The order matters: the vehicle is looked up from the body, the wheels are gathered before the
// brakes are released on them, and the sensors are sized from the vehicle. isWorking comes last,
// so no step runs on a half-bound car.
void Autopilot::Init(Tactic newTactic, const Ref<Rigidbody>& vehicleBody) {
    tactic = newTactic;
    rootBody = vehicleBody;
    drivableVehicle = rootBody ? rootBody->GetComponent<DrivableVehicle>() : nullptr;
    steeringWheels = rootBody ? rootBody->GetComponent<SteeringWheels>() : nullptr;
    wheels.clear();
    if (rootBody)
        wheels = rootBody->gameObject().GetComponentsInChildren<engine::physics::WheelCollider>(true);
    if (engineAudioSource && drivableVehicle) {
        const auto car = drivableVehicle->VehicleSpecificPrefab.As<CarSpecific>();
        // A vehicle that is not a car, or a car without sounds, simply gets no engine sound.
        if (car && !car->EngineSounds.empty()) {
            engineAudioSource->SetClip(car->EngineSounds.front());
            engineAudioSource->Play();
        }
    }
    // A parked car rests on its substrate; driven, it rolls on its wheels.
    if (drivableVehicle)
        drivableVehicle->ChangeSubstrate(false);
    // Releases brakes that a halt or a drop may have left on these wheels.
    SetBrakes(0.0f);
    SetUpSensors();
    if (NavMeshAgent) {
        NavMeshAgent->gameObject().SetActive(true);
        NavMeshAgent->transform().SetPosition(transform().position());
        NavMeshAgent->SetIsStopped(false);
    }
    isWorking = true;
}

void Autopilot::InitChase(const Ref<Rigidbody>& vehicleBody) {
    // Has to come first, as the speed and the starting velocity below are taken from the vehicle
    // and body it binds.
    Init(Tactic::Chase, vehicleBody);
    // The cruise speed is capped as a tour's is: a fast model would otherwise chase at its top speed through
    // every turn.
    cruiseVel = std::min(drivableVehicle ? drivableVehicle->MaxSpeed : cruiseVel, SpeedLimit);
    // The car enters the world at full cruise speed.
    if (rootBody)
        rootBody->SetVelocity(rootBody->transform().forward() * (cruiseVel / KmhPerMs));
}

void Autopilot::InitWaypointTour(const std::vector<Ref<engine::Transform>>& tour, const Ref<Rigidbody>& vehicleBody) {
    Init(Tactic::WaypointTour, vehicleBody);
    waypoints = tour;
    // A tour starts from its first waypoint unless a nearer one is found: an index kept from a longer tour
    // would lie outside a shorter one.
    waypointIndex = 0;
    // With a single waypoint there is nothing to choose, and no destination is set here.
    if (waypoints.size() > 1 && rootBody) {
        const Vector3 at = rootBody->transform().position();
        float nearest = std::numeric_limits<float>::max();
        for (size_t i = 0; i < waypoints.size(); ++i) {
            if (!waypoints[i])
                continue;
            const float distance = Vector3::Distance(at, waypoints[i]->position());
            // The strict comparison keeps the earlier of two equally near waypoints. Missing
            // waypoints are skipped; if none is left, the index stays 0 and the test below stops a
            // null from being used.
            if (distance < nearest) {
                nearest = distance;
                waypointIndex = static_cast<int32_t>(i);
            }
        }
        if (waypoints[static_cast<size_t>(waypointIndex)])
            SetDestination(waypoints[static_cast<size_t>(waypointIndex)]->position(), 0.0f);
    }
    const float maxSpeed = drivableVehicle ? drivableVehicle->MaxSpeed : 0.0f;
    // From the autopilot's own sequence: a tour leaves every other draw of the game as it was.
    const float share = static_cast<float>(cruiseRandom.Range(20, 70));
    // In km/h: a top speed of 120 and a share of 50 give 60, which SpeedLimit may lower further.
    // Without a vehicle the result is 0 and the car only holds itself still.
    cruiseVel = std::min(maxSpeed * share / 100.0f, SpeedLimit);
}

// Undoes what Init and the run left on the agent, the wheels and the vehicle, then forgets them.
// References are cleared only after their last use, so new clean-up that needs the vehicle or
// wheels belongs above those lines.
void Autopilot::DeInit() {
    isWorking = false;
    if (NavMeshAgent) {
        NavMeshAgent->ResetPath();
        // Update moved the agent in world space, so it is put back onto its parent's origin here.
        NavMeshAgent->transform().SetLocalPosition(Vector3::zero());
        NavMeshAgent->gameObject().SetActive(false);
    }
    speed = 0.0f;
    stackTimer = 0.0f;
    exitBlockTime = 0.0f;
    stackSteerSign = 0;
    isStacked = false;
    if (engineAudioSource) {
        engineAudioSource->Stop();
        engineAudioSource->SetClip(nullptr);
    }
    for (const Ref<engine::physics::WheelCollider>& wheel : wheels) {
        if (!wheel)
            continue;
        // The wheels belong to the vehicle and outlive this run; brake torque left by a halt would
        // hold the car for whoever drives it next.
        wheel->brakeTorque = 0.0f;
        wheel->motorTorque = 0.0f;
        wheel->steerAngle = 0.0f;
    }
    // With a controller on the vehicle somebody is driving it, and it must stay on its wheels.
    if (drivableVehicle && !drivableVehicle->controller)
        drivableVehicle->ChangeSubstrate(true);
    target = nullptr;
    waypoints.clear();
    // No listener outlives the run: a body that dies later must not touch the autopilot's next run.
    ChangeDropedCopKillEvent();
    // Cleared only after the listener is removed, because the removal reaches the event through
    // this reference.
    instanceDriver = nullptr;
    DriverExit = false;
    DriverWasKilled = false;
    drivableVehicle = nullptr;
    wheels.clear();
    steeringWheels = nullptr;
    rootBody = nullptr;
    DropSensorsStatus();
}

// Lets the car roll on: unlike HaltVehicle it neither zeroes the velocity nor sets the brakes. The
// bound vehicle and the listener are kept, so DeInit is still needed afterwards.
void Autopilot::StopDriving() {
    if (!isWorking)
        return;
    isWorking = false;
    StopAgent();
    for (const Ref<engine::physics::WheelCollider>& wheel : wheels) {
        if (wheel)
            wheel->motorTorque = 0.0f;
    }
}

// Sensors ------------------------------------------------------------------------------------------------

void Autopilot::SetUpSensors() {
    // Sizes fall back to 2 by 2 when the vehicle has no specifics.
    const Ref<VehicleSpecific> specific = drivableVehicle ? drivableVehicle->VehicleSpecificPrefab : nullptr;
    const float w = specific ? specific->MaxWidth : 2.0f;
    const float h = specific ? specific->MaxHeight : 2.0f;
    const auto sized = [this, h](Sensor sensor, float width, float x) {
        const Ref<engine::physics::BoxCollider>& box = sensors[Index(sensor)];
        if (!box)
            return;
        // A negative width means that the box keeps the width it has.
        if (width >= 0.0f)
            box->size.x = width;
        // Half the height as centre makes the box stand on its origin instead of reaching below
        // it.
        box->size.y = h;
        box->center.y = h * 0.5f;
        box->transform().SetLocalPosition(Vector3(x, box->transform().localPosition().y, 0.0f));
    };
    // The front box takes the middle half of the width and each side box a quarter. For a width of
    // 2 the front is 1 wide and reaches 0.5 to either side; a side box is 0.5 wide and sits at
    // 0.75, so it covers 0.5 to 1, up to the car's flank.
    const float front = w * 0.5f;
    const float side = w * 0.25f;
    sized(Sensor::Front, front, 0.0f);
    sized(Sensor::Right, side, (front + side) * 0.5f);
    sized(Sensor::Left, side, -(front + side) * 0.5f);
    // The blocking boxes lie just outside the car's sides; their width is the designers'.
    const auto blockingWidth = [this](Sensor sensor) {
        const Ref<engine::physics::BoxCollider>& box = sensors[Index(sensor)];
        return box ? box->size.x : 0.0f;
    };
    sized(Sensor::RightBlocking, -1.0f, (w + blockingWidth(Sensor::LeftBlocking)) * 0.5f);
    sized(Sensor::LeftBlocking, -1.0f, -(w + blockingWidth(Sensor::LeftBlocking)) * 0.5f);
    // Gives the boxes a length at once instead of waiting for the first slow tick.
    ResizeSensors();
}

// Each box reaches forward from its origin, longer the faster the car goes.
void Autopilot::ResizeSensors() {
    // The absolute value keeps the boxes reaching forward while the car reverses, and the cap
    // bounds their length at high speed.
    const float v = std::min(std::abs(speed), MaxSensorVelocity);
    for (size_t i = 0; i < sensors.size(); ++i) {
        const Ref<engine::physics::BoxCollider>& box = sensors[i];
        if (!box)
            continue;
        const float length = v * SensorSizeVelocityFactor * SensorsExpanders[i] + SensorsShift[i];
        box->size.z = length;
        // Half the length as centre fixes the near end at the origin, so a longer box grows ahead
        // only.
        box->center.z = length * 0.5f;
    }
}

void Autopilot::OnSensorStay(const engine::physics::Collider& otherCollider, Sensor sensor) {
    const auto index = Index(sensor);
    if (index >= sensorFlags.size() || !rootBody)
        return;
    // Colliders without a body, such as walls, skip these tests and raise the flag at once; the
    // car's own colliders never do.
    if (const Ref<Rigidbody> other = otherCollider.attachedRigidbody()) {
        if (other == rootBody)
            return;
        // A body that is moving away, or closing in slower than its distance less 5 m, is no obstacle yet.
        const float distance = Vector3::Distance(other->position(), rootBody->position());
        // Negative while the gap shrinks. At 15 m the limit is -10, so a body closing in at 8 m/s
        // is ignored and one at 12 m/s raises the flag. Nearer than 5 m the limit turns positive:
        // at 3 m even a body pulling away at 1 m/s counts.
        const float closing = Vector3::Dot(rootBody->transform().forward(), other->velocity() - rootBody->velocity());
        if (closing > -(distance - 5.0f))
            return;
    }
    sensorFlags[index] = true;
}

void Autopilot::DropSensorsStatus() {
    sensorFlags.fill(false);
}

bool Autopilot::SensorFlag(Sensor sensor) const {
    const auto index = Index(sensor);
    return index < sensorFlags.size() && sensorFlags[index];
}

Ref<engine::physics::BoxCollider> Autopilot::SensorBox(Sensor sensor) const {
    const auto index = Index(sensor);
    return index < sensors.size() ? sensors[index] : nullptr;
}

// Steps --------------------------------------------------------------------------------------------------

// The agent only plans: the body moves by forces, and the agent stands wherever the autopilot is.
void Autopilot::Update() {
    if (isWorking && NavMeshAgent)
        NavMeshAgent->transform().SetPosition(transform().position());
}

void Autopilot::FixedUpdate() {
    if (!isWorking || !rootBody)
        return;
    // Tested before any driving, so a sinking car gets no more force. The halt clears isWorking,
    // which makes this happen once per run.
    if (drivableVehicle && drivableVehicle->DeepInWater) {
        Drowning();
        return;
    }
    // Runs before the speed is refreshed, so the boxes are sized from the previous step's speed.
    slowUpdateProc->ProceedOnFixedUpdate();
    const float step = engine::Time::fixedDeltaTime();
    // Signed speed along the car's nose in m/s, negative in reverse. The stuck test below uses the
    // full velocity instead, so a car sliding sideways is not taken for a stuck one.
    speed = rootBody->transform().InverseTransformDirection(rootBody->velocity()).z;
    if (rootBody->velocity().magnitude() * KmhPerMs < StackVelocity && !isStacked) {
        // Slow time adds up over the whole drive: it is not reset while the car moves.
        stackTimer += step;
        if (stackTimer > StackTimeToAction)
            isStacked = true;
    }
    if (tactic == Tactic::Chase)
        ChaseStep(step);
    else
        TourStep(step);
    // The step above may have let the driver out and ended the run, hence the fresh test of the
    // vehicle.
    if (drivableVehicle)
        drivableVehicle->ApplyStabilization(step * static_cast<float>(StabilizationForce));
    // Flags live for one step: the callbacks raise them again while something is still in the box.
    // They are dropped after the steering has read them, otherwise a passed obstacle would go on
    // blocking.
    DropSensorsStatus();
}

Ref<HitEntity> Autopilot::PlayerBody() const {
    return Character::PlayerInteractionsManager::CurrentPlayer();
}

// The player's body is looked up again only when the player changes bodies.
Ref<Rigidbody> Autopilot::ChaseTarget() {
    const auto* interactions = Character::PlayerInteractionsManager::Current();
    if (!interactions)
        return nullptr;
    // A driving player is chased by the vehicle's body.
    if (interactions->IsDrivingAVehicle())
        return interactions->LastDrivableVehicle->MainRigidbody();
    const Ref<HitEntity>& body = interactions->Player();
    if (body != chasedPlayer) {
        chasedPlayer = body;
        chasedPlayerBody = body ? body->GetComponent<Rigidbody>() : nullptr;
    }
    return chasedPlayerBody;
}

void Autopilot::ChaseStep(float step) {
    // Without a target no force is applied in this step and the car coasts.
    target = ChaseTarget();
    if (!target)
        return;
    // True means that CloseIn has handled this step, by braking or by letting the driver out, so
    // nothing may be added to it here.
    if (!CloseIn(*target, step)) {
        const Vector3 chasePoint = target->position() + target->transform().forward() * TargetForwardShift;
        const Vector3 position = rootBody->position();
        Vector3 direction = chasePoint - position;
        // Far away the agent's path leads around obstacles; nearer, the car heads straight for a
        // point shifted along the target's facing.
        if (HorizontalDistance(position, target->position()) > NavigatorToUseDistance) {
            SetDestination(chasePoint, DestinationTimeOut);
            direction = DesiredDirection();
        }
        const Vector3 d = direction.normalized();
        // The sideways part of a unit direction: 0 is straight ahead, 0.5 is 30 degrees to the
        // right, negative is left.
        float steer = rootBody->transform().InverseTransformDirection(d).normalized().x;
        float wanted = cruiseVel;
        // Behind the car the sideways part shrinks towards 0 again, which would leave it driving
        // straight away from the target. So it takes full lock and a tenth of the speed, 6 km/h
        // for a cruise of 60.
        if (Vector3::Dot(rootBody->transform().forward(), d) < 0.0f) {
            steer = Sign(steer);
            wanted *= 0.1f;
        }
        const bool arrived =
            Vector3::Distance(Vector3(position.x, 0.0f, position.z), chasePoint) < CheckChaseDistance;
        float throttle = 0.0f;
        ProceedSensors(throttle, steer, arrived ? 0.0f : wanted);
        ProceedStack(throttle, steer, step);
        ApplyThrottle(throttle, step);
        ApplySteering(steer, step);
    }
    // Counts down on both paths, since the wait between two drop attempts is started within
    // CloseIn.
    if (exitBlockTime > 0.0f)
        exitBlockTime -= step;
}

// Returns false, with nothing touched, while the chased body is too far or too fast. Otherwise it
// owns the step: it brakes towards 0, turns the car to the chased body's heading, and tries to let
// the driver out once slow enough.
bool Autopilot::CloseIn(const Rigidbody& chased, float step) {
    const float distance = HorizontalDistance(rootBody->position(), chased.position());
    if (distance >= MaxDistanceToDrop || chased.velocity().magnitude() >= MaxTargetVelocityToDrop / KmhPerMs)
        return false;
    float steer = rootBody->transform().InverseTransformDirection(chased.transform().forward()).x;
    float throttle = 0.0f;
    ProceedSensors(throttle, steer, 0.0f);
    if (speed < DropSpeed && exitBlockTime <= 0.0f) {
        // Set before the checks, so that a refused drop is tried again only after this wait and
        // the door test does not run in every step.
        exitBlockTime = ExitBlockedCheckFreq;
        Vector3 offset;
        const bool blocked = drivableVehicle && drivableVehicle->IsDoorBlockedOffset(
                                                    DropPassengersBlockingLayer, engine::MakeRef(rootBody->transform()),
                                                    offset, true);
        const bool deep = drivableVehicle && drivableVehicle->DeepInWater;
        // The door must be free, the car out of deep water and the path ahead dry; if one fails,
        // the car keeps braking below.
        if (!blocked && !deep && DropPathIsClear()) {
            isWorking = false;
            DropPassangers();
            // The car stands from here; a transformer car has even gone back to its pool with this autopilot.
            return true;
        }
    }
    ApplyThrottle(throttle, step);
    ApplySteering(steer, step);
    return true;
}

// Only water ahead refuses the drop. Within 30 m the agent plans nothing new, so whatever path it kept may
// end short of the sample distance: the end of the path counts, and no path at all counts as clear.
bool Autopilot::DropPathIsClear() const {
    if (!NavMeshAgent || !NavMeshAgent->hasPath())
        return true;
    engine::nav::NavMeshHit hit;
    NavMeshAgent->SamplePathPosition(engine::nav::NavMesh::AllAreas, DropPathSampleDistance, hit);
    // Both sides are bit masks of areas, so a shared bit means that the sampled spot is water.
    return (hit.mask & waterMask) == 0;
}

void Autopilot::TourStep(float step) {
    if (waypoints.empty())
        return;
    // The player takes precedence over the tour: while CloseIn handles the step, the waypoint
    // index stays and the tour resumes from it later.
    if (const Ref<Rigidbody> chased = ChaseTarget(); chased && CloseIn(*chased, step)) {
        if (exitBlockTime > 0.0f)
            exitBlockTime -= step;
        return;
    }
    const size_t count = waypoints.size();
    const Ref<engine::Transform>& current = waypoints[static_cast<size_t>(waypointIndex)];
    if (current && Vector3::Distance(rootBody->position(), current->position()) < CheckDistance) {
        // The tour is a loop: with four waypoints, index 3 is followed by 0.
        waypointIndex = static_cast<int32_t>((static_cast<size_t>(waypointIndex) + 1) % count);
        if (const Ref<engine::Transform>& next = waypoints[static_cast<size_t>(waypointIndex)])
            SetDestination(next->position(), DestinationTimeOut);
    }
    const Vector3 d = DesiredDirection().normalized();
    float steer = rootBody->transform().InverseTransformDirection(d).normalized().x;
    if (Vector3::Dot(rootBody->transform().forward(), d) < 0.0f)
        steer = Sign(steer);
    float throttle = 0.0f;
    ProceedSensors(throttle, steer, cruiseVel);
    ProceedStack(throttle, steer, step);
    ApplyThrottle(throttle, step);
    ApplySteering(steer, step);
    if (exitBlockTime > 0.0f)
        exitBlockTime -= step;
}

// Turns a wanted speed in km/h into throttle and corrects the steer by the flags of this step. For
// a stuck car it leaves zero throttle and the steer as it came, which ProceedStack needs to choose
// its side.
void Autopilot::ProceedSensors(float& throttle, float& steer, float shouldBeSpeed) const {
    throttle = 0.0f;
    if (isStacked)
        return;
    // Something ahead replaces the wanted speed by 95 % of the present one, so the car slows
    // gradually: at 36 km/h it aims for 34.2.
    if (SensorFlag(Sensor::Front))
        shouldBeSpeed = speed * KmhPerMs * 0.95f;
    // Positive steer is right, so a blocked right side leaves only 0 or left. With both sides
    // blocked the two clamps together give exactly 0.
    if (SensorFlag(Sensor::RightBlocking))
        steer = std::clamp(steer, -1.0f, 0.0f);
    if (SensorFlag(Sensor::LeftBlocking))
        steer = std::clamp(steer, 0.0f, 1.0f);
    // The softer side sensors push away by half a lock, turning a steer of -0.2 into 0.3, but not
    // towards a blocked side. When both see something and neither side is blocked, the left one
    // wins and the car goes right.
    if (SensorFlag(Sensor::Left) && !SensorFlag(Sensor::RightBlocking))
        steer += 0.5f;
    else if (SensorFlag(Sensor::Right) && !SensorFlag(Sensor::LeftBlocking))
        steer -= 0.5f;
    // Full throttle or full braking until the speed is within SpeedAccuracy of the goal, then in
    // proportion to the rest, which avoids jerking around it.
    throttle = std::clamp((shouldBeSpeed - speed * KmhPerMs) / SpeedAccuracy, -1.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
}

// Backs out with the wheels turned away from where the car wanted to go for about two seconds, then drives
// forward towards it for the last one.
void Autopilot::ProceedStack(float& throttle, float& steer, float step) {
    if (!isStacked)
        return;
    // The timer that added up the slow time now runs backwards as the clock of the manoeuvre; when
    // it is used up, normal driving returns with the next step.
    if (stackTimer > 0.0f) {
        stackTimer -= step;
    } else {
        isStacked = false;
        stackSteerSign = 0;
    }
    throttle = -1.0f;
    if (stackSteerSign == 0)
        stackSteerSign = -static_cast<int32_t>(Sign(steer));
    // The side is picked only while the sign is 0 and then held. The steer coming in changes as
    // the car turns, and following it would flip the wheels midway.
    steer = static_cast<float>(stackSteerSign);
    const float t = stackTimer;
    if (t - std::trunc(t / 2.0f) <= OneWayTime) {
        throttle = 1.0f;
        steer = static_cast<float>(-stackSteerSign);
    }
}

void Autopilot::ApplyThrottle(float throttle, float step) {
    lastThrottle = throttle;
    float force = throttle * static_cast<float>(PullForce) * step;
    // Throttle against the direction of travel is braking and gets a stronger push; the wheel
    // torque below stays without this factor.
    if (Sign(throttle) * Sign(speed) < 0.0f)
        force *= OnBrakeForceMultiplier;
    rootBody->AddRelativeForce(Vector3(0.0f, 0.0f, force));
    if (wheels.empty())
        return;
    // The total is shared out, so a vehicle with more wheels does not get more torque.
    const float torque = step * throttle * static_cast<float>(EngineTorque) / static_cast<float>(wheels.size());
    for (const Ref<engine::physics::WheelCollider>& wheel : wheels) {
        if (wheel)
            wheel->motorTorque = torque;
    }
}

// The wheels turn fully at rest and not at all from 1.2 times the top speed, never the other way; a top
// speed of 0 leaves them straight.
void Autopilot::ApplySteering(float steer, float step) {
    lastSteer = steer;
    // In reverse the sign flips, as a real car's nose swings the other way for the same wheel
    // angle.
    rootBody->AddRelativeTorque(Vector3(0.0f, Sign(speed) * steer * static_cast<float>(RotateForce) * step, 0.0f));
    if (!steeringWheels)
        return;
    // In m/s: a top speed of 90 km/h gives 30, so at 15 m/s the wheels turn by half their angle.
    const float top = drivableVehicle ? 1.2f * drivableVehicle->MaxSpeed / KmhPerMs : 0.0f;
    const float share = top > 0.0f ? std::clamp(1.0f - std::abs(speed) / top, 0.0f, 1.0f) : 0.0f;
    for (const Ref<engine::physics::WheelCollider>& wheel : steeringWheels->Wheels) {
        if (wheel)
            wheel->steerAngle = steer * static_cast<float>(SteerMaxAngle) * share;
    }
}

// A request that comes sooner than timeOut after the last accepted one is dropped, not queued.
// This spares a new path plan in every step; a timeOut of 0 gets through.
void Autopilot::SetDestination(const Vector3& point, float timeOut) {
    const float now = engine::Time::time();
    if (!NavMeshAgent || now - lastTimeSetDestination < timeOut)
        return;
    NavMeshAgent->SetDestination(point);
    lastTimeSetDestination = now;
}

Vector3 Autopilot::DesiredDirection() const {
    return NavMeshAgent ? NavMeshAgent->desiredVelocity() : Vector3::zero();
}

void Autopilot::SetBrakes(float torque) const {
    for (const Ref<engine::physics::WheelCollider>& wheel : wheels) {
        if (wheel)
            wheel->brakeTorque = torque;
    }
}

void Autopilot::StopAgent() const {
    // DeInit switches the agent's object off, and an inactive agent is left alone.
    if (NavMeshAgent && NavMeshAgent->gameObject().activeInHierarchy())
        NavMeshAgent->SetIsStopped(true);
}

// Stopping -----------------------------------------------------------------------------------------------

void Autopilot::HaltVehicle() {
    // Stops the car dead and holds it with the brakes, which stay on until Init or DeInit releases
    // them. The vehicle stays bound.
    isWorking = false;
    if (rootBody)
        rootBody->SetVelocity(Vector3::zero());
    for (const Ref<engine::physics::WheelCollider>& wheel : wheels) {
        if (wheel)
            wheel->motorTorque = 0.0f;
    }
    SetBrakes(BrakeTorque);
    StopAgent();
}

void Autopilot::Drowning() {
    HaltVehicle();
}

void Autopilot::DropPassangers() {
    // A second drop finds the driver gone: nothing is let out or freed twice.
    if (DriverExit)
        return;
    isWorking = false;
    if (rootBody)
        rootBody->SetVelocity(Vector3::zero());
    // The car halts whatever the result; DriverExit keeps it until DeInit, for the guard above.
    DriverExit = LetDriverOut();
    SetBrakes(BrakeTorque);
    StopAgent();
}

// The driver counts as let out only when his NPC came out, or when he died in the seat (his slot is freed
// here): a car without one, or whose driver could not get out, keeps its slot for its own pool return.
bool Autopilot::LetDriverOut() {
    const Ref<DummyDriver> driver =
        rootBody ? rootBody->gameObject().GetComponentInChildren<DummyDriver>(true) : Ref<DummyDriver>();
    if (!driver || !driver->HaveDriver() || !driver->DriverOnVehicle())
        return false;
    const auto traffic = Traffic::TrafficManager::TryInstance();
    // Read before the driver is taken out, because it decides which of two places frees the slot:
    // here for a dead driver, or at the NPC's return to the pool for a living one. Keep them
    // exclusive, or one car frees two slots.
    DriverWasKilled = driver->DriverDead;
    if (DriverWasKilled && traffic)
        traffic->FreeCopVehicleSlot();
    driver->InitOutOfVehicle(false, PlayerBody(), false);
    if (drivableVehicle)
        drivableVehicle->OpenVehicleDoor(VehicleDoor::LeftDoor, false);
    const Ref<Enemy::HumanoidStatusNPC> npcStatus = driver->InitedStatusNPC();
    instanceDriver = npcStatus;
    if (!npcStatus)
        return DriverWasKilled;
    const Ref<Autopilot> self(this);
    // The token is kept so that DeInit can take the listener off again.
    instanceDriverDiedToken = npcStatus->DiedEvent.AddOwned(Ref<engine::Object>(self), [self] {
        if (self)
            self->DropedCopKillEvent();
    });
    GlobalComponent::PoolManager& pool = GlobalComponent::PoolManager::Instance();
    const Ref<engine::GameObject> npc(npcStatus->gameObject());
    if (!DriverWasKilled) {
        pool.AddBeforeReturnEvent(npc, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                           [](const Ref<engine::GameObject>&) {
                                               // The manager is looked up when the event runs, as
                                               // it may be gone by then.
                                               if (const auto manager = Traffic::TrafficManager::TryInstance())
                                                   manager->FreeCopVehicleSlot();
                                           }));
    }
    if (drivableVehicle) {
        // A copy for the lambda, since DeInit clears the member while the pool event may still be
        // waiting.
        const Ref<DrivableVehicle> vehicle = drivableVehicle;
        pool.AddBeforeReturnEvent(Ref<engine::GameObject>(vehicle->gameObject()),
                                  GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                      [vehicle, npc](const Ref<engine::GameObject>&) {
                                          // An NPC still attached to the vehicle goes back to the
                                          // pool first, so it is not carried off inside it; one
                                          // that has walked away is left alone.
                                          if (vehicle && npc && npc->transform().IsChildOf(vehicle->transform()))
                                              GlobalComponent::PoolManager::Instance().ReturnToPool(npc);
                                      }));
    }
    return true;
}

void Autopilot::DropedCopKillEvent() {
    // From here the flag also covers a driver who died after getting out, not just one who died in
    // the seat.
    DriverWasKilled = true;
}

void Autopilot::ChangeDropedCopKillEvent() {
    // A token of 0 stands for no listener. Resetting it below makes a repeated call do nothing,
    // also when the driver is already gone.
    if (instanceDriver && instanceDriverDiedToken != 0)
        instanceDriver->DiedEvent.Remove(instanceDriverDiedToken);
    instanceDriverDiedToken = 0;
}

}  // namespace Game::Vehicle
