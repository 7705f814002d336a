/*
 * Follows the target from behind under the player's control. The physics step filters the target's
 * position, resolves collision, moves targetPos by spring and dead zone, and measures horizontal
 * speed. Late in the frame, PostUpdate turns that state into yaw, pitch and a look-at point,
 * writes the camera's pose, and lets auto-aim bend the view last. Init prepares the filter and
 * configuration, and OnActivate starts a short phase that holds the view behind the target.
 */
#include "game/camera/modes/ThirdPersonCameraMode.h"

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/ThirdPersonConfig.h"
#include "game/camera/utilities/Debug.h"
#include "game/camera/utilities/DebugDraw.h"
#include "game/camera/utilities/Interpolation.h"
#include "game/camera/utilities/Math.h"
#include "game/camera/utilities/RingPrimitive.h"
#include "game/character/targeting/TargetManager.h"

namespace Game::Character::Modes {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using ::Game::Character::Input::InputType;
using Utils::Math;

namespace {

constexpr int kRingSegments = 50;
constexpr float kRingThickness = 0.1f;
// The (smoothed) move stick counts as walking above this squared length.
constexpr float kWalkingStick = 0.01f;
// The view is back behind the target within this many radians of its heading and pitch.
constexpr float kAligned = 0.1f;

// The slot's value when the hub wrote it this frame.
template <class T>
bool ReadInput(const ::Game::Character::Input::InputManager& hub, InputType type, T& value) {
    // A slot that is not valid leaves value untouched, so callers can tell missing input from a
    // zero reading.
    if (!hub.GetInput(type).Valid)
        return false;
    value = hub.GetInput<T>(type, T{});
    return true;
}

}  // namespace

engine::Ref<Config::Config> ThirdPersonCameraMode::FindConfiguration() const {
    return GetComponent<Config::ThirdPersonConfig>();
}

void ThirdPersonCameraMode::Init() {
    CameraMode::Init();
    const Vector3 position = Target ? Target->position() : cameraTarget;
    if (LerpFromLastPos)
        targetPos = position;
    if (SceneCamera)
        SceneCamera->transform().LookAt(cameraTarget);
    config = FindConfiguration();
    lastTargetPos = position;
    targetVelocity = 0.0f;
    // One ring serves every activation.
    if (dbgRing && !debugRing) {
        debugRing = Utils::RingPrimitive::Create(3.0f, 3.0f, kRingThickness, kRingSegments,
                                                 engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        Utils::Debug::SetActive(debugRing, true);
    }
    // A fresh filter keeps samples from an earlier activation from pulling on the followed point.
    targetFilter = ::Game::Character::Input::PositionFilter(10, 1.0f);
    targetFilter.Reset(position);
    targetFilter.value = position;
    Utils::DebugDraw::Enabled = true;
    resetTimeout = 0.0f;
}

void ThirdPersonCameraMode::OnActivate() {
    CameraMode::OnActivate();
    if (config)
        config->SetCameraMode(DefaultConfiguration);
    // For the next second UpdateDir holds the view at the target's heading and default pitch,
    // overriding rotation input.
    activateTimeout = 1.0f;
    targetVelocity = 0.0f;
}

void ThirdPersonCameraMode::FixedStepUpdate() {
    if (!Target || !config)
        return;
    targetFilter.AddSample(Target->position());
    // Runs before targetPos moves, so collision is resolved for the point reached in the previous
    // step.
    UpdateCollision();
    Vector3 goal = targetFilter.GetValue();
    // Inside the dead zone there is no goal and targetPos stays where it is.
    if (DeadZoneGoal(goal))
        targetPos = Vector3::SmoothDamp(targetPos, goal, springVelocity, config->GetFloat("Spring"),
                                        Mathf::Infinity, engine::Time::deltaTime());
    MeasureTargetSpeed();
}

// Over the last physics step: the body moves only in those steps, and a frame without one (one in six at
// 60 frames a second) would read a standing body.
void ThirdPersonCameraMode::MeasureTargetSpeed() {
    // With neither spring nor dead zone, GameUpdate copies the filtered position into targetPos
    // per frame, so the speed is taken from the filter itself.
    const bool raw = config->GetFloat("Spring") <= 0.0f && config->GetVector2("DeadZone") == Vector2::zero();
    const Vector3 followed = raw ? targetFilter.GetValue() : targetPos;
    const float dt = engine::Time::deltaTime();
    Vector3 h = followed - lastTargetPos;
    // Height is left out, so jumping or falling does not count as walking speed.
    h.y = 0.0f;
    // A step counts for at most 5 units, which bounds the speed after a teleport. Moving 0.1 in
    // 0.02 s gives 5 units per second.
    targetVelocity = dt > 0.0f ? Mathf::Min(h.magnitude(), 5.0f) / dt : 0.0f;
    lastTargetPos = followed;
}

// Returns whether targetPos should move, and where to. Without a zone the goal passes through
// unchanged; inside the zone the answer is false; outside it the goal is shortened so that the
// target ends up on the zone's edge.
bool ThirdPersonCameraMode::DeadZoneGoal(Vector3& goal) {
    const Vector2 zone = config->GetVector2("DeadZone");
    if (zone == Vector2::zero())
        return true;
    if (dbgRing && debugRing && SceneCamera) {
        Utils::RingPrimitive::Generate(debugRing, zone.x, zone.y, kRingThickness, kRingSegments);
        debugRing->transform().SetPosition(targetPos + Vector3::up() * 2.0f);
        Vector3 forward = Math::VectorXZ(SceneCamera->transform().forward());
        // A view straight up or down has no horizontal direction, and the ring needs one to face.
        if (forward == Vector3::zero())
            forward = Vector3::forward();
        debugRing->transform().SetForward(forward);
        Utils::Debug::SetActive(debugRing, true);
    }
    const Vector3 v = targetFilter.GetValue() - targetPos;
    const float r = v.magnitude();
    // Within both radii no direction is needed. With radii of zero or more this also catches r = 0
    // before the division below.
    if (r <= zone.x && r <= zone.y)
        return false;
    const Vector3 n = v / r;
    const Vector3 local = SceneCamera ? SceneCamera->transform().InverseTransformDirection(n) : n;
    const float a = std::atan2(local.x, local.z);
    // The zone is an ellipse in the camera's frame, x sideways and y along the view. For a zone of
    // (2, 1) the edge lies at 2 to the side, 1 straight ahead and about 1.58 at 45 degrees.
    const float edge = Vector3(std::sin(a) * zone.x, 0.0f, std::cos(a) * zone.y).magnitude();
    if (r <= edge)
        return false;
    // Only the excess is followed: a target 3 units away with the edge at 2 moves the goal 1 unit.
    goal = targetPos + n * (r - edge);
    return true;
}

void ThirdPersonCameraMode::UpdateCollision() {
    const Vector3 goalPoint = targetPos + GetOffsetPos();
    const float distance = config->GetFloat("Distance");
    const Vector3 forward = SceneCamera ? SceneCamera->transform().forward() : Vector3::forward();
    // With nothing to collide with, the full distance applies at once, without easing.
    if (!collision) {
        collisionTargetDist = 1.0f;
        collisionDistance = distance;
        targetDistance = distance;
        currCollisionTargetDist = 1.0f;
        return;
    }
    // The look-at fraction is afterwards capped by the free share of the way: 2 units free out of
    // 5 allow at most 0.4.
    collision->ProcessCollision(goalPoint, GetTargetHeadPos(), forward, distance, collisionTargetDist,
                                collisionDistance);
    // The live window lets "Distance" reach 0; the free share of the way is then undefined and left alone.
    if (distance > 0.0f && collisionTargetDist > collisionDistance / distance)
        collisionTargetDist = collisionDistance / distance;
    const float speed =
        collisionDistance < targetDistance ? collision->GetClipSpeed() : collision->GetReturnSpeed();
    // Covers a share of the remaining gap in each physics step: from 5 towards 3 at speed 0.5 it
    // goes to 4, then 3.5.
    targetDistance += (collisionDistance - targetDistance) * speed;
    // A shrinking fraction, which pulls the look-at point to the head, has its own smoothing time,
    // separate from the way back.
    const float smoothTime = currCollisionTargetDist > collisionTargetDist
                                 ? collision->GetTargetClipSpeed()
                                 : collision->GetReturnTargetSpeed();
    currCollisionTargetDist =
        Mathf::SmoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity, smoothTime,
                          Mathf::Infinity, engine::Time::deltaTime());
}

void ThirdPersonCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (config && config->GetFloat("Spring") <= 0.0f && config->GetVector2("DeadZone") == Vector2::zero())
        targetPos = targetFilter.GetValue();
    UpdateTargetDummy();
}

// The order matters: yaw input and follow come first, UpdateDistance sets the look-at point,
// UpdateYRotation settles the pitch, and UpdateDir builds the pose from all of them. Auto-aim
// follows because UpdateDir would overwrite its turn.
void ThirdPersonCameraMode::PostUpdate() {
    if (disableInput || !InputManager || !config || !Target || !SceneCamera)
        return;
    bool reset = false;
    // Reuses the activation phase for about a tenth of a second, enough to snap the view behind
    // the target.
    if (ReadInput(*InputManager, InputType::Reset, reset) && reset)
        activateTimeout = 0.1f;
    UpdateFOV();
    Vector2 rotate;
    // Without a valid slot, the angles and the time since the last rotation keep their values.
    if (ReadInput(*InputManager, InputType::Rotate, rotate))
        RotateCamera(rotate);
    UpdateFollow();
    UpdateDistance();
    UpdateYRotation();
    UpdateDir();
    UpdateAutoAim();
}

void ThirdPersonCameraMode::UpdateFOV() {
    SceneCamera->fieldOfView = config->GetFloat("FOV");
}

void ThirdPersonCameraMode::RotateCamera(const Vector2& mousePosition) {
    rotationInput = mousePosition != Vector2::zero();
    // Holds the seconds since the player last turned the view. Follow and automatic pitch fade in
    // with it over one second, and the auto reset waits on it.
    rotationInputTimeout += engine::Time::deltaTime();
    if (rotationInput) {
        rotationInputTimeout = 0.0f;
        hasRotated = true;
    }
    TurnViewByInput(mousePosition, rotX, rotY);
}

void ThirdPersonCameraMode::UpdateFollow() {
    const float dt = engine::Time::deltaTime();
    Vector2 move;
    if (!ReadInput(*InputManager, InputType::Move, move))
        return;
    const Vector2 m = move.normalized();
    // The sine is the stick's sideways share: 0 straight ahead, 1 right, -1 left, and 0 for a
    // centred stick. At speed 5, FollowCoef 1 and full right, a 0.02 s frame adds 0.02 radians of
    // yaw.
    rotX += Mathf::Clamp01(rotationInputTimeout) * targetVelocity * config->GetFloat("FollowCoef") *
            std::sin(std::atan2(m.x, m.y)) * dt * 0.2f;
}

Vector3 ThirdPersonCameraMode::GetOffsetPos() const {
    const Vector3 o =
        config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Vector3::zero();
    if (!SceneCamera)
        return Vector3::up() * o.y;
    // Normalizing after flattening keeps the horizontal offset at its configured length however
    // steeply the camera looks.
    const Vector3 f = Math::VectorXZ(SceneCamera->transform().forward()).normalized();
    const Vector3 s = Math::VectorXZ(SceneCamera->transform().right()).normalized();
    return f * o.z + s * o.x + Vector3::up() * o.y;
}

void ThirdPersonCameraMode::UpdateDistance() {
    // A fraction of 1 keeps the offset point; 0.25 moves the look-at point three quarters of the
    // way to the head.
    cameraTarget =
        Vector3::Lerp(targetPos + GetOffsetPos(), GetTargetHeadPos(), 1.0f - currCollisionTargetDist);
}

void ThirdPersonCameraMode::UpdateYRotation() {
    // The pitch drifts back only while the target moves and the player is not turning the view.
    if (rotationInput || targetVelocity <= 0.1f)
        return;
    // One second after the last input, speed 5 with AutoYRotation 1 gives 0.1 in a 0.02 s frame. A
    // view 40 degrees down with a default of 20 then goes to 38.
    const float t =
        Mathf::Clamp01(rotationInputTimeout) *
        Mathf::Clamp01(targetVelocity * config->GetFloat("AutoYRotation") * engine::Time::deltaTime());
    rotY = -Utils::Interpolation::Lerp(-rotY * Mathf::Rad2Deg, config->GetFloat("DefaultYRotation"), t) *
           Mathf::Deg2Rad;
}

float ThirdPersonCameraMode::TargetHeading() const {
    const Vector3 forward = Target->forward();
    // Yaw is measured from the z axis towards x: 0 facing along z, a quarter turn facing along x.
    return std::atan2(forward.x, forward.z);
}

void ThirdPersonCameraMode::UpdateDir() {
    activateTimeout -= engine::Time::deltaTime();
    if (activateTimeout > 0.0f) {
        rotY = -config->GetFloat("DefaultYRotation") * Mathf::Deg2Rad;
        rotX = TargetHeading();
    }
    Vector3 dir;
    Math::ToCartesian(rotX, rotY, dir);
    // May swing dir towards the target's heading but leaves rotX and rotY alone; RotateCamera
    // later picks up the turned view from the camera.
    UpdateAutoReset(dir);
    engine::Transform& camera = SceneCamera->transform();
    camera.SetForward(dir);
    // Uses the forward just set, which keeps the look-at point in the centre of the view.
    camera.SetPosition(cameraTarget - camera.forward() * targetDistance);
}

void ThirdPersonCameraMode::UpdateAutoReset(Vector3& dir) {
    if (!AutoReset)
        return;
    const float dt = engine::Time::deltaTime();
    resetTimeout -= dt;
    const float goalYaw = TargetHeading();
    // Headings either side of straight back are the same direction: compare them the short way round.
    const float yawGap = Mathf::DeltaAngle(rotX * Mathf::Rad2Deg, goalYaw * Mathf::Rad2Deg) * Mathf::Deg2Rad;
    // The view also waits while the stick walks a body that is still turning to where the view looks: a view
    // that swung back towards it meanwhile would drag the walk off to whichever side the body turned by.
    Vector2 move;
    const bool walking = ReadInput(*InputManager, InputType::Move, move) && move.sqrMagnitude() > kWalkingStick;
    // Recent rotation input or a walk that is not yet aligned restarts the wait, so the swing
    // begins only after AutoResetTimeout has run out undisturbed.
    if (rotationInputTimeout < 0.1f || (walking && Mathf::Abs(yawGap) >= kAligned))
        resetTimeout = AutoResetTimeout;
    if (resetTimeout >= 0.0f || !hasRotated)
        return;
    const float goalPitch = -config->GetFloat("DefaultYRotation") * Mathf::Deg2Rad;
    // Once yaw and pitch are both close, the reset ends after this frame's turn and stays off
    // until the player rotates again.
    if (Mathf::Abs(yawGap) < kAligned && Mathf::Abs(goalPitch - rotY) < kAligned)
        hasRotated = false;
    Vector3 goalDir;
    Math::ToCartesian(goalYaw, goalPitch, goalDir);
    const Quaternion q = Quaternion::FromToRotation(dir, goalDir);
    // Turns by a share of the remaining arc: at AutoResetSpeed 1 and a 0.02 s frame that is 0.2,
    // so the swing slows as it nears its goal.
    dir = Quaternion::Slerp(Quaternion::identity(), q, dt * AutoResetSpeed * 10.0f) * dir;
}

void ThirdPersonCameraMode::UpdateAutoAim() {
    const CharacterController::TargetManager* targeting = CharacterController::TargetManager::Instance();
    if (!targeting || !targeting->UseAutoAim)
        return;
    const engine::Ref<engine::Transform>& target = targeting->AutoAimTarget;
    // An inactive target pauses auto-aim, leaving its progress as it was.
    if (target && !target->gameObject().activeInHierarchy())
        return;
    bool aim = false;
    const bool aiming = ReadInput(*InputManager, InputType::Aim, aim) && aim && target;
    // After a completed pull, auto-aim stays off while aiming goes on. Letting go, or losing the
    // target, clears the state for the next one.
    if (currentAutoAimPerformed) {
        if (aiming)
            return;
        currentAutoAimPerformed = false;
        currentAutoAimDuration = 0.0f;
        return;
    }
    if (!aiming)
        return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& camera = SceneCamera->transform();
    const Vector3 aimPoint = target->position() + targeting->TargetLocalOffset();
    // Turns the camera in place; its position remains the one UpdateDir set.
    camera.SetForward(Vector3::Lerp(camera.forward(), aimPoint - camera.position(), AutoAimSensitivity * dt));
    currentAutoAimDuration += dt;
    // The pull lasts a limited time: an AutoAimDuration of 0.5 ends it after about 25 frames of
    // 0.02 s, and the player then aims alone.
    if (currentAutoAimDuration >= AutoAimDuration)
        currentAutoAimPerformed = true;
}

}  // namespace Game::Character::Modes
