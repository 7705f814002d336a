// The animation controller's superfly, a free flight the player switches on and off, and gliding, which
// starts by itself when the player falls fast with no ground close below.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/Type.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/Human.h"
#include "game/character/body/SurfaceSensor.h"

namespace Game::Character::CharacterController {

using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Time;
using engine::Vector3;
using engine::physics::Physics;

namespace {
// Replaces the body's drag for the length of a superfly; landing puts defaultDrag back.
// SuperFlyMovement relies on it to slow the body when the stick is released.
constexpr float kFlyDrag = 1.0f;
constexpr float kStickDeadZone = 0.1f;
constexpr float kSmoothAimRate = 10.0f;
constexpr float kWaterLiftRate = 2.0f;
constexpr float kGlideProbeRaise = 0.1f;
constexpr int kCapsuleAlongY = 1;
constexpr int kCapsuleAlongZ = 2;
// The capsule centres belong to the two capsule directions and must change together with them:
// lying along Z the centre sits at 0.55, standing along Y at 1.0.
const Vector3 kLyingCentre{0.0f, 0.55f, 0.0f};
const Vector3 kStandingCentre{0.0f, 1.0f, 0.0f};
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Superfly

float AnimationController::ClampFlyPitch(float pitch, float maxAngle) {
    // Euler angles come back as 0 to 360, so the pitch is first folded into -180 to 180. With
    // maxAngle 20, a pitch of 50 (nose down) becomes 20, while 350 counts as -10 and passes
    // through unchanged. Only the downward side is limited; climbing is free.
    const float signedPitch = Mathf::DeltaAngle(0.0f, pitch);
    return signedPitch > maxAngle ? maxAngle : pitch;
}

// Flips each button between shown and hidden and returns the start time of the cooldown, which the
// caller must store. With CDstartTime 10 and CD 2, a call at 11 changes nothing and returns 10,
// while a call at 12 flips the buttons and returns 12.
float AnimationController::SwitchButtonsState(const std::vector<Ref<engine::GameObject>>& buttons,
                                              float CDstartTime, float CD) {
    const float now = Time::time();
    if (now < CDstartTime + CD)
        return CDstartTime;
    for (const Ref<engine::GameObject>& button : buttons) {
        if (button)
            button->SetActive(!button->activeSelf());
    }
    return now;
}

void AnimationController::AutoResetButtonsState(const std::vector<Ref<engine::GameObject>>& buttons,
                                                float CDstartTime, float CD) {
    // The first button stands for the whole list: if it is missing or already shown, nothing is
    // reset. The list must be tested for empty before front() is read.
    if (buttons.empty() || !buttons.front() || buttons.front()->activeSelf() ||
        Time::time() < CDstartTime + CD)
        return;
    for (const Ref<engine::GameObject>& button : buttons) {
        if (button)
            button->SetActive(true);
    }
}

void AnimationController::SetCapsuleToHorizontal() {
    if (!capsule)
        return;
    // Turns the capsule along the body's own forward axis, so that its shape follows the
    // stretched-out sprint pose.
    capsule->direction = kCapsuleAlongZ;
    capsule->center = kLyingCentre;
}

void AnimationController::SetCapsuleToVertical() {
    // SuperFlyMovement calls this on each step without sprint, so a capsule that already stands is
    // left alone, its centre included.
    if (!capsule || capsule->direction == kCapsuleAlongY)
        return;
    capsule->direction = kCapsuleAlongY;
    capsule->center = kStandingCentre;
}

void AnimationController::ResetCollisionNormal() {
    // Clearing the normal alone would end the wall handling at once. The flag makes the next
    // SuperFlyMovement count as near a wall for one more step, during which the body's rotation is
    // not steered towards the camera's pitch.
    resetNearWalls = true;
    collisionNormal = Vector3::zero();
}

void AnimationController::StartStopSuperFly() {
    if (!UseSuperFly)
        return;
    // The player's own fly mode, which the player hands over in the record.
    const bool flying = input.fly;
    // Gliding has to end before superfly starts: SetGliding(false) gives the fly camera back and
    // clears isGliding.
    if (flying && isGliding)
        SetGliding(false);
    // Comparing the wanted mode with the current one makes both branches run only on a change, so
    // drag, invulnerability, buttons and events are handled once per take-off or landing.
    if (flying && !isSuperFlying) {
        if (rbody)
            rbody->drag = kFlyDrag;
        if (human && RDCollInvulOnFly)
            human->SetRDCollInvul(true);
        if (human && RDExpInvulOnFly)
            human->SetRDExpInvul(true);
        FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
        // The flag is set before the event goes out, so listeners that ask for the state already
        // see the new one.
        isSuperFlying = true;
        StartSuperFlyEvent.Invoke();
    } else if (!flying && isSuperFlying) {
        if (rbody)
            rbody->drag = defaultDrag;
        if (human && RDCollInvulOnFly)
            human->SetRDCollInvul(false);
        if (human && RDExpInvulOnFly)
            human->SetRDExpInvul(false);
        FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
        isSuperFlying = false;
        StopSuperFlyEvent.Invoke();
        // Superfly can leave the body pitched. Landing keeps the yaw and drops pitch and roll, and
        // writes the result to both the transform and the rigidbody so that the two agree.
        const Quaternion upright = Quaternion::Euler(0.0f, transform().eulerAngles().y, 0.0f);
        transform().SetRotation(upright);
        if (rbody)
            rbody->SetRotation(upright);
        SetCapsuleToVertical();
    }
}

bool AnimationController::NearGroundOrWater() const {
    // Without a sensor only the ground flag counts, and water is never reported.
    return animOnGround || (SurfaceSensor && (SurfaceSensor->AboveWater() || SurfaceSensor->InWater()));
}

void AnimationController::SuperFlyMovement(const Vector3& lookDelta) {
    const float step = Time::deltaTime();
    const Quaternion start = transform().rotation();
    Vector3 cameraForward = cameraTransform ? cameraTransform->forward() : transform().forward();
    const Vector3 cameraRight = cameraTransform ? cameraTransform->right() : transform().right();
    // The rigidbody is used here without a test, so the caller must make sure there is one.
    // Gravity is switched off again on every step.
    rbody->useGravity = false;
    Quaternion yawTurn = Quaternion::identity();
    Quaternion pitchTurn = Quaternion::identity();

    // The normal is set in OnCollisionEnter and zeroed in OnCollisionExit, so a value other than
    // zero means the body touches static geometry.
    flyNearWalls = collisionNormal != Vector3::zero();
    if (resetNearWalls) {
        flyNearWalls = true;
        resetNearWalls = false;
    }
    // With smoothing, a step of 0.02 s turns by 0.02 * 10 = 0.2 of the angle; without it, the
    // whole angle is taken in one step.
    const float smoothing = input.smoothAimRotation ? step * kSmoothAimRate : 1.0f;
    const bool aim = input.AttackState && input.AttackState->Aim;
    if (input.sprint) {
        // A positive turn about the right axis tips the nose down, hence the minus: a lookDelta of
        // (0, 1, 1) gives -45 degrees, which is nose up. Sprinting changes only the pitch here,
        // the other branch only the yaw.
        pitchTurn = Quaternion::AngleAxis(
            -Mathf::Atan2(lookDelta.y, lookDelta.z) * Mathf::Rad2Deg * smoothing, Vector3::right());
    } else if (Mathf::Abs(input.inputMove.y) >= kStickDeadZone ||
               Mathf::Abs(input.inputMove.x) >= kStickDeadZone || aim) {
        yawTurn = Quaternion::AngleAxis(Mathf::Atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg * smoothing,
                                        Vector3::up());
    }
    const Vector3 euler = (start * yawTurn * pitchTurn).eulerAngles();
    float pitch = euler.x;
    const float yaw = euler.y;

    const bool nearSurface = NearGroundOrWater();
    if (nearSurface) {
        pitch = ClampFlyPitch(pitch, MaxAngleNearTheGround);
        // Pushing forward while looking down would drive the body into the surface. The vector is
        // not normalized again, so a camera looking 60 degrees down leaves a forward part of 0.5
        // and half the speed.
        if (cameraForward.y < 0.0f && input.inputMove.y > 0.0f)
            cameraForward.y = 0.0f;
    }
    if (SurfaceSensor && SurfaceSensor->InWater()) {
        const Vector3 position = transform().position();
        // Covers a share of the remaining height per step, 2 * 0.02 = 0.04 at 0.02 s, so the body
        // eases to the surface instead of jumping there.
        transform().SetPosition(
            Vector3::Lerp(position, Vector3(position.x, SurfaceSensor->CurrWaterSurfaceHeight(), position.z),
                          kWaterLiftRate * step));
    }
    // Near a wall the target stays at the starting rotation, so a sprinting body is not turned
    // further into the wall.
    Quaternion target = start;
    if (flyNearWalls) {
        turnAnimMult = -1;
        // A negative dot product means the camera looks into the wall. Dropping the part along the
        // normal lets the body slide along it, and normalizing keeps the full speed.
        if (Vector3::Dot(cameraForward, collisionNormal) < 0.0f && input.inputMove.y > 0.0f)
            cameraForward = Vector3::ProjectOnPlane(cameraForward, collisionNormal).normalized();
    } else {
        turnAnimMult = 1;
        target = Quaternion::Euler(pitch, yaw, 0.0f);
    }

    float speed = 0.0f;
    float strafeSpeed = 0.0f;
    if (input.sprint) {
        speed = SuperFlySprintSpeed;
        transform().SetRotation(target);
        SetCapsuleToHorizontal();
    } else {
        speed = input.inputMove.y >= 0.0f ? SuperFlySpeed : SuperFlyBackwardsSpeed;
        strafeSpeed = SuperFlyStrafeSpeed;
        // Without sprint the body eases back upright, using only the yaw, so a pitch left over
        // from a sprint fades out over several steps.
        transform().SetRotation(Quaternion::Lerp(transform().rotation(), Quaternion::Euler(0.0f, yaw, 0.0f),
                                                 step * FlyRotationLerpMult));
        SetCapsuleToVertical();
    }
    rbody->SetRotation(transform().rotation());
    // Without stick input the body drifts on and slows through its drag.
    if (Mathf::Abs(input.inputMove.y) < kStickDeadZone && Mathf::Abs(input.inputMove.x) < kStickDeadZone)
        return;
    if (input.sprint) {
        // Close to ground or water the sprint follows the camera direction, which was levelled
        // above, rather than the body's nose.
        const Vector3 direction = nearSurface ? cameraForward : transform().forward();
        rbody->SetVelocity(direction * forwardAmount * speed);
        return;
    }
    rbody->SetVelocity(cameraForward * forwardAmount * speed + cameraRight * strafeAmount * strafeSpeed);
}

// ---------------------------------------------------------------------------------------------------
// Gliding

bool AnimationController::EnoughHeightForGlide() const {
    // The height counts only for starting a glide; one under way is not ended here when the ground
    // comes close.
    if (isGliding)
        return true;
    // The ray starts 0.1 above the feet so that it does not begin inside the floor. That takes 0.1
    // off its reach: with MinHeightForGlide 5, solid ground down to 4.9 below the position forbids
    // the glide. Triggers are ignored.
    for (const engine::physics::RaycastHit& hit :
         Physics::RaycastAll(transform().position() + Vector3::up() * kGlideProbeRaise, Vector3::down(),
                             MinHeightForGlide, advancedSettings.GroundLayerMask)) {
        if (!hit.isTrigger)
            return false;
    }
    return true;
}

void AnimationController::SetGliding(bool setGliding) {
    // Safe to repeat in either direction: the camera and flag change only on a real switch, while
    // the horizontal velocity below is worked out afresh on each call with true.
    if (!setGliding) {
        if (isGliding) {
            ReturnCameraFromFly();
            isGliding = false;
        }
        return;
    }
    if (!isGliding) {
        SetCameraMode(static_cast<int>(Modes::Type::Fly), false);
        // HandleRopeStage reads this flag to return the camera once the player lands or climbs.
        flyCameraEnabled = true;
        isGliding = true;
    }
    // The horizontal parts are cleared first because the sum below is added to velocity and would
    // otherwise grow with each call. The falling speed in y is kept.
    velocity.x = 0.0f;
    velocity.z = 0.0f;
    // Flattened and normalized so that a tilted body glides as fast as a level one. With heading
    // (0, 0, 1), superheroAirSpeed 5, superheroFastAirSpeed 10 and camMove.z 0.5, velocity.z
    // becomes 5 + 5 = 10.
    const Vector3 heading =
        Vector3(rbody->transform().forward().x, 0.0f, rbody->transform().forward().z).normalized();
    velocity += heading * superheroAirSpeed + Vector3(input.camMove.x * superheroFastAirSpeed, 0.0f,
                                                      input.camMove.z * superheroFastAirSpeed);
}

}  // namespace Game::Character::CharacterController
