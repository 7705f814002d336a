/*
 * Drives a chase camera in two stages that share the followed point, the distances and the
 * measured speed. The physics step samples the target, works out how far the camera may stand off,
 * measures the velocity and moves the followed point by a spring or a dead zone. PostUpdate turns
 * yaw and pitch by the stick, places the point to look at, lets the automatic turn correct the
 * angles and sets the camera behind that point. Both stages do nothing until a config and a scene
 * camera are present.
 */
#include "game/camera/modes/VehicleCameraMode.h"

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/config/CarConfig.h"
#include "game/camera/config/Config.h"
#include "game/camera/utilities/DebugDraw.h"
#include "game/camera/utilities/Interpolation.h"
#include "game/camera/utilities/Math.h"
#include "game/camera/utilities/RingPrimitive.h"
#include "game/core/controls/Controls.h"
#include "game/core/input/InputType.h"

namespace Game::GlobalComponent {

using Character::Utils::Math;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kFilterSamples = 10;
constexpr float kRingThickness = 0.1f;
constexpr int kRingSegments = 50;
constexpr float kRingHeight = 2.0f;
constexpr float kMetresPerSecondToKmh = 3.6f;

Vector3 Direction(float yaw, float pitch) {
    Vector3 dir;
    Math::ToCartesian(yaw, pitch, dir);
    return dir;
}

// Measured between the directions: a rotation's own angle cannot resolve the fraction of a degree that the
// view turns in one frame at the slowest auto-turn speed.
float DegreesBetween(const Vector3& a, const Vector3& b) {
    // The vectors' lengths cancel out in atan2, so they need not be normalised; the result runs
    // from 0 to 180, and perpendicular vectors give 90.
    return std::atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b)) * Mathf::Rad2Deg;
}

}  // namespace

void VehicleCameraMode::Init() {
    CameraMode::Init();
    const Vector3 position = Target ? Target->position() : cameraTarget;
    if (LerpFromLastPos)
        targetPos = position;
    if (SceneCamera)
        SceneCamera->transform().LookAt(cameraTarget);
    config = TakeConfig();
    // Both start at the target, so the first physics step measures only the movement since Init
    // and not a jump from an old position.
    lastTargetPos = lastSampledPos = position;
    targetVelocity = Vector3::zero();
    if (dbgRing && !debugRing)
        debugRing = Character::Utils::RingPrimitive::Create(3.0f, 3.0f, kRingThickness, kRingSegments,
                                                            engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    targetFilter = Character::Input::PositionFilter(kFilterSamples, 1.0f);
    // The filter is seeded with the current position, and its output set to match, so that the
    // dead zone does not chase samples from an earlier activation.
    targetFilter.Reset(position);
    targetFilter.value = position;
    velocityFilter = Character::Input::PositionFilter(kFilterSamples, 1.0f);
    velocityFilter.Reset(Vector3::zero());
    Character::Utils::DebugDraw::Enabled = true;
    resetTimeout = 0.0f;
}

engine::Ref<Character::Config::Config> VehicleCameraMode::TakeConfig() {
    return GetComponent<Character::Config::CarConfig>();
}

void VehicleCameraMode::OnActivate() {
    if (config)
        config->SetCameraMode(DefaultConfiguration);
    targetVelocity = Vector3::zero();
    // For about a second UpdateDir holds the view behind the target at the default pitch,
    // overriding the stick.
    activateTimeout = 1.0f;
}

void VehicleCameraMode::Reset() {
    activateTimeout = 1.0f;
}

void VehicleCameraMode::FixedStepUpdate() {
    if (!Target || !config || !SceneCamera)
        return;
    targetFilter.AddSample(Target->position());
    // Runs before the followed point moves, so the collision test works from the point left by the
    // previous step.
    UpdateCollision();
    UpdateTargetDummy();
    UpdateTargetVelocity();
    const Vector2 deadZone = config->GetVector2("DeadZone");
    // A non-zero dead zone replaces the plain spring below; the two never move the point in the
    // same step.
    if (deadZone != Vector2::zero()) {
        UpdateDeadZone(deadZone);
        return;
    }
    const Vector3 followed =
        Vector3::SmoothDamp(lastTargetPos, Target->position(), springVelocity, config->GetFloat("Spring"),
                            Mathf::Infinity, engine::Time::deltaTime());
    targetPos = lastTargetPos = followed;
}

void VehicleCameraMode::UpdateDeadZone(const Vector2& z) {
    const engine::Transform& camera = SceneCamera->transform();
    if (dbgRing && debugRing) {
        Character::Utils::RingPrimitive::Generate(debugRing, z.x, z.y, kRingThickness, kRingSegments);
        debugRing->transform().SetPosition(targetPos + Vector3::up() * kRingHeight);
        Vector3 facing = Math::VectorXZ(camera.forward());
        if (facing == Vector3::zero())
            facing = Vector3::forward();
        debugRing->transform().SetForward(facing);
    }
    const Vector3 v = targetFilter.value - targetPos;
    const float r = v.magnitude();
    // Within both radii the point is inside the ellipse whatever the direction. Leaving here also
    // keeps a zero length out of the division below.
    if (r <= z.x && r <= z.y)
        return;
    const Vector3 n = v / r;
    // The direction is taken into camera space so that z.x is the radius to the camera's sides and
    // z.y the one along its view.
    const Vector3 local = camera.InverseTransformDirection(n);
    const float a = std::atan2(local.x, local.z);
    // The ellipse's reach in this direction: with radii 3 and 1, a target straight to the side
    // gives 3 and one straight ahead gives 1.
    const float e = Vector3(std::sin(a) * z.x, 0.0f, std::cos(a) * z.y).magnitude();
    // Only the excess is followed: 4 away with a reach of 3 puts the goal 1 closer, which leaves
    // the target on the edge and not in the centre.
    if (r > e)
        targetPos =
            Vector3::SmoothDamp(targetPos, targetPos + n * (r - e), springVelocity,
                                config->GetFloat("Spring"), Mathf::Infinity, engine::Time::deltaTime());
}

void VehicleCameraMode::UpdateCollision() {
    const Vector3 goal = targetPos + GetOffsetPos();
    const float reach = config->GetFloat("Distance") + rollbackDistance;
    ProcessCollision(goal, GetTargetHeadPos(), SceneCamera->transform().forward(), reach, collisionTargetDist,
                     collisionDistance);
    // Caps the ratio at the share of the full reach that is free: 4 clear out of 10 allows at most
    // 0.4. UpdateDistance uses it to draw the look-at point towards the head.
    if (reach > 0.0f)
        collisionTargetDist = Mathf::Min(collisionTargetDist, collisionDistance / reach);
    // Pulling in and backing out have separate rates, chosen by whether the free distance is
    // shorter than the current one. The ratio below makes the same choice with its own pair.
    const float clip = collisionDistance < targetDistance ? GetClipSpeed() : GetReturnSpeed();
    targetDistance = Character::Utils::Interpolation::Lerp(targetDistance, collisionDistance, clip);
    const float smoothTime =
        currCollisionTargetDist > collisionTargetDist ? GetTargetClipSpeed() : GetReturnTargetSpeed();
    currCollisionTargetDist =
        Mathf::SmoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity, smoothTime,
                          Mathf::Infinity, engine::Time::deltaTime());
}

void VehicleCameraMode::UpdateTargetVelocity() {
    const Vector3 position = Target->position();
    const float dt = engine::Time::deltaTime();
    // A step of zero length would divide by zero, so the last velocity is kept.
    if (dt > 0.0f) {
        targetVelocity = (position - lastSampledPos) / dt;
        velocityFilter.AddSample(targetVelocity);
    }
    lastSampledPos = position;
}

void VehicleCameraMode::PostUpdate() {
    if (!SceneCamera || !config)
        return;
    // A short hold is enough here, because UpdateDir sets the angles outright and does not ease
    // towards them.
    if (InputManager && InputManager->GetInput<bool>(Character::Input::InputType::Reset, false))
        activateTimeout = 0.1f;
    UpdateFOV();
    // The order matters: the stick changes the angles that UpdateDir reads, and UpdateDistance
    // sets the cameraTarget from which UpdateDir places the camera.
    RotateCamera();
    UpdateDistance();
    UpdateDir();
}

void VehicleCameraMode::UpdateFOV() {
    SceneCamera->fieldOfView = config->GetFloat("FOV");
}

void VehicleCameraMode::RotateCamera() {
    const Vector2 v(Controls::GetAxis("Horizontal_R"), Controls::GetAxis("Vertical_R"));
    rotationInput = v != Vector2::zero();
    rotationInputTimeout += engine::Time::deltaTime();
    if (rotationInput) {
        rotationInputTimeout = 0.0f;
        // Touching the stick drops the turn speed to its minimum, so the next automatic turn
        // starts gently.
        autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
    }
    TurnViewByInput(v, rotX, rotY);
}

Vector3 VehicleCameraMode::GetOffsetPos() const {
    const Vector3 offset = config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Vector3();
    const engine::Transform& camera = SceneCamera->transform();
    // Height is added along world up, so pitching the view does not tilt the offset.
    return Math::VectorXZ(camera.forward()) * offset.z + Math::VectorXZ(camera.right()) * offset.x +
           Vector3::up() * offset.y;
}

void VehicleCameraMode::UpdateDistance() {
    // A ratio of 1 looks at the offset point, 0 at the head, and 0.4 lies 60 percent of the way to
    // the head.
    cameraTarget =
        Vector3::Lerp(targetPos + GetOffsetPos(), GetTargetHeadPos(), 1.0f - currCollisionTargetDist);
}

float VehicleCameraMode::DefaultPitch() const {
    // The preset holds degrees with the opposite sign: 15 becomes about -0.26 radians, looking
    // down.
    return -config->GetFloat("DefaultYRotation") * Mathf::Deg2Rad;
}

void VehicleCameraMode::UpdateDir() {
    activateTimeout -= engine::Time::deltaTime();
    if (activateTimeout > 0.0f) {
        rotY = DefaultPitch();
        if (Target) {
            const Vector3 forward = Target->forward();
            // Yaw is 0 along +z and grows towards +x, the same convention as the travel yaw in
            // UpdateAutoReset.
            rotX = std::atan2(forward.x, forward.z);
        }
    }
    UpdateAutoReset();
    engine::Transform& camera = SceneCamera->transform();
    camera.SetForward(Direction(rotX, rotY));
    // Speed adds at most one more Distance: with Distance 6 and SpeedRollback 0.02, 25 m/s gives a
    // factor of 0.5 and 3 extra. The next collision test takes it into its reach.
    rollbackDistance = config->GetFloat("Distance") *
                       Mathf::Clamp01(config->GetFloat("SpeedRollback") * velocityFilter.value.magnitude());
    camera.SetPosition(cameraTarget - camera.forward() * targetDistance);
}

void VehicleCameraMode::UpdateAutoReset() {
    if (!config->GetBool("AutoReset"))
        return;
    const float dt = engine::Time::deltaTime();
    resetTimeout -= dt;
    // The wait restarts while the stick was used within the last 0.1 seconds, so it counts from
    // about the moment of release.
    if (rotationInputTimeout < 0.1f)
        resetTimeout = config->GetFloat("AutoResetTimeout");
    if (resetTimeout > 0.0f) {
        autoCameraVelocityTurn = false;
        return;
    }
    resetTimeout = 0.0f;
    // The trigger is compared in km/h: 10 m/s counts as 36. Vertical speed is included.
    const float speed = targetVelocity.magnitude() * kMetresPerSecondToKmh;
    const float trigger = config->GetFloat("WhenRotateSpeed");
    // Once turning, the turn holds down to a tenth of the speed that started it.
    const bool turn = speed > trigger || (autoCameraVelocityTurn && speed > trigger * 0.1f);
    // Without a turn the goal keeps the current yaw, yet its pitch is still the default, so a slow
    // or standing vehicle's view levels out all the same.
    float yaw = rotX;
    if (turn) {
        yaw = std::atan2(targetVelocity.x, targetVelocity.z);
        autoCameraVelocityTurn = true;
    } else {
        autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
    }
    if (autoCameraVelocityTurn && speed < trigger * 0.1f)
        autoCameraVelocityTurn = false;

    const Vector3 current = Direction(rotX, rotY);
    const Vector3 goal = Direction(yaw, DefaultPitch());
    const float angle = DegreesBetween(current, goal);
    // The remaining angle serves as the wanted speed, but one call can raise the speed only by the
    // acceleration factor: at 10 degrees per second, factor 1.1 and 90 degrees to go, it becomes
    // 11.
    autoRotSpeed = Mathf::Clamp(angle, autoRotSpeed,
                                Mathf::Min(autoRotSpeed * config->GetFloat("AutoTurnAcceleration"),
                                           config->GetFloat("AutoTurnMaxSpeed")));
    // Limited to the remaining angle so that the view cannot swing past the goal; 11 degrees per
    // second over 0.02 seconds is a step of 0.22 degrees.
    const float stepAngle = Mathf::Min(angle, autoRotSpeed * dt);
    if (stepAngle <= 0.0f)
        autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
    // The step is a fraction of the whole rotation, 0.22 / 90 in that case. A zero step takes the
    // identity, which avoids dividing by a zero angle.
    const Quaternion step =
        stepAngle > 0.0f
            ? Quaternion::SlerpUnclamped(Quaternion::identity(), Quaternion::FromToRotation(current, goal),
                                         stepAngle / angle)
            : Quaternion::identity();
    Math::ToSpherical(step * current, rotX, rotY);
}

}  // namespace Game::GlobalComponent
