// The animation controller's vaults over low obstacles, wall climbing and the animator side of getting
// into and out of vehicles.

#include "engine/anim/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/Player.h"
#include "game/character/player/Player.h"
#include "game/character/moves/ClimbingSensors.h"
#include "game/character/moves/ObstacleHelper.h"
#include "game/character/moves/Tweener.h"
#include "game/character/rope/Rope.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/weapons/controller/WeaponController.h"

namespace Game::Character::CharacterController {

using engine::Quaternion;
using engine::Ref;
using engine::Time;
using engine::Vector3;

namespace {
constexpr float kFaceObstacleTime = 0.3f;
constexpr float kOverTheEdgeTime = 0.2f;
// How far past the upper sensor the body is lifted over the top edge.
constexpr float kOverTheEdgeReach = 1.0f / 1.5f;
constexpr float kAboveTheTop = 0.1f;
// Contacts whose normals differ more than this from the wall's show a corner.
constexpr float kCornerDot = 0.8f;
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Vaults

bool AnimationController::CanClimb() const {
    // Apart from the two ground-movement states, a body in GetInOutVehicle also counts as standing
    // here. Obstacle and WallClimb do not, which stops a vault from starting over while one is
    // under way.
    const bool standingState = animState == AnimState::Move || animState == AnimState::MoveAim ||
                               animState == AnimState::GetInOutVehicle;
    return input.jump && standingState && !ropeActive && animOnGround;
}

// A vault spans many steps: this method picks the obstacle and switches the state, ClimbStart lets
// ObstacleRootMotion begin moving the body, and ClimbEnd gives back gravity, collider and default
// state.
void AnimationController::CheckObstacle() {
    if (!CanClimb())
        return;
    obstacle = ObstacleHelper::FindObstacle(transform().position(), transform().forward(),
                                            MaxmaxHeightObstacle, MaxmaxHeightObstacle, ObstaclesLayerMask);
    // Nothing, or too high to vault: the jump goes on as an ordinary one.
    if (obstacle.Type == ObstacleType::None || obstacle.Type == ObstacleType::ObstacleHigh)
        return;
    // Cleared so that ObstacleRootMotion leaves the body in place until the new clip calls
    // ClimbStart.
    startClimbEvent = false;
    animState = AnimState::Obstacle;
    climbTrigger = true;
    if (obstacle.Type == ObstacleType::ObstacleMedium) {
        climbTriggerHash = climbMediumHash;
        climbVelocity = advancedSettings.climbVelocityMedium;
    } else {
        climbTriggerHash = climbLowHash;
        climbVelocity = advancedSettings.climbVelocityLow;
    }
    // The normal points out of the obstacle, so its negative faces it: a normal of (0, 0, -1)
    // gives a look direction of (0, 0, 1) and a yaw of 0. Keeping the yaw alone stops a sloping
    // face from tilting the body.
    const float yaw = Quaternion::LookRotation(-obstacle.WallNormal).eulerAngles().y;
    Tweener::Instance().RotateTo(engine::MakeRef(transform()), Quaternion::Euler(0.0f, yaw, 0.0f),
                                 kFaceObstacleTime);
}

// With gravity and collider off, the obstacle cannot block the body on its way to the top and its
// weight does not pull against the motion. Each call needs a later ClimbEnd, which restores both.
void AnimationController::ClimbStart() {
    startClimbEvent = true;
    if (rbody)
        rbody->useGravity = false;
    if (coll)
        coll->SetEnabled(false);
}

void AnimationController::ClimbEnd() {
    startClimbEvent = false;
    animState = defAnimState;
    if (rbody)
        rbody->useGravity = true;
    if (coll)
        coll->SetEnabled(true);
}

void AnimationController::ObstacleRootMotion() {
    if (!startClimbEvent)
        return;
    const float step = Time::deltaTime();
    // The smoothing time is step * climbVelocity, so a larger climbVelocity makes a slower rise:
    // with a step of 0.02 s, 1 gives 0.02 s and 5 gives 0.1 s. obstacleVelocity carries the
    // damping from one call to the next and must not be changed in between.
    rbody->SetPosition(
        Vector3::SmoothDamp(rbody->position(), obstacle.WallPoint + Vector3::up() * kAboveTheTop,
                            obstacleVelocity, step * climbVelocity, engine::Mathf::Infinity, step));
}

// ---------------------------------------------------------------------------------------------------
// Wall climbing

void AnimationController::SetHasWall(bool value) {
    // CheckClimbSensors calls this repeatedly while airborne; the test limits camera requests to
    // real changes of the flag.
    if (value == hasWallFlag)
        return;
    SetCameraConfigMode(value ? "WallClimb" : "Default");
    hasWallFlag = value;
}

void AnimationController::SetCameraConfigMode(const char* modeName) const {
    if (!cameraManager)
        return;
    if (const Ref<Modes::CameraMode> mode = cameraManager->GetCurrentCameraMode())
        mode->SetCameraConfigMode(modeName);
}

bool AnimationController::IsClimbAngle(const Vector3& normal) const {
    // For a unit normal the dot is 0 on an upright wall, 1 on a floor and -1 on a ceiling, so the
    // absolute value rejects the last two. At 0.5, surfaces leaning less than 30 degrees from
    // upright pass.
    return engine::Mathf::Abs(Vector3::Dot(Vector3::up(), normal)) < climbDotParameter;
}

// The sensors run before the state is tested because they can enter WallClimb in this same call.
// On the ground they are not consulted at all.
void AnimationController::CheckWallClimb() {
    if (animOnGround)
        SetHasWall(false);
    else
        CheckClimbSensors();
    if (animState != AnimState::WallClimb)
        return;
    // A zero normal gives no direction to push in, so the jump has to wait until OnCollisionStay
    // has found a climbable contact.
    if (input.jump && WallNormal != Vector3::zero()) {
        JumpOffTheWall();
        return;
    }
    if (animOnGround || !hasWallFlag)
        animState = AnimState::Move;
}

void AnimationController::CheckClimbSensors() {
    // Stays false without sensors, which is why the edge branch below can use climbingSensors
    // without testing it again.
    bool pastTheTop = false;
    if (climbingSensors) {
        bool wall = false;
        climbingSensors->CheckWall(wall, pastTheTop);
        SetHasWall(wall);
    }
    // A body still rising from a jump beside a wall goes no further: neither the edge move nor the
    // attachment runs in this step.
    if (input.jump && hasWallFlag && rbody && rbody->velocity().y > 0.0f) {
        if (weaponController)
            weaponController->ActivateFists();
        return;
    }
    // The tweening flag prevents a second move from starting on top of the first and keeps
    // AttachToWall out until FinishOverTheEdge clears it.
    if (animState == AnimState::WallClimb && pastTheTop && !tweening && rbody) {
        tweening = true;
        // Read as a point in the rigidbody's own space, so the target follows the body's facing. A
        // TopPoint at (0, 2, 0) gives about (0, 2, 0.67), above and ahead of the body.
        const Vector3 reach =
            climbingSensors->TopPoint->localPosition() + Vector3(0.0f, 0.0f, kOverTheEdgeReach);
        const Vector3 target = rbody->transform().TransformPoint(reach);
        Tweener::Instance().MoveTo(engine::MakeRef(rbody->transform()), target, kOverTheEdgeTime,
                                   [self = Ref<AnimationController>(this)] { self->FinishOverTheEdge(); });
        return;
    }
    // A rope waiting to launch must be left alone, since AttachToWall resets ropeState and would
    // cancel the launch. A rope already flying may end on the wall.
    if (hasWallFlag && !animOnGround && !tweening && !input.jump && ropeState != RopeShootState::FlyStarting)
        AttachToWall();
}

// The climb pressed the body into the wall; kept, that push would carry it off the far side of a thin
// wall's top.
void AnimationController::FinishOverTheEdge() {
    tweening = false;
    if (rbody)
        rbody->SetVelocity(Vector3::zero());
    // The controller keeps a velocity of its own beside the rigidbody's, so both have to be
    // cleared.
    velocity = Vector3::zero();
}

// Runs every step while the body hangs on the wall, so that the raw stick drives the climbing clip.
void AnimationController::AttachToWall() {
    ropeState = RopeShootState::Default;
    animState = AnimState::WallClimb;
    if (rbody)
        rbody->useGravity = false;
    strafeAmount = input.inputMove.x;
    forwardAmount = input.inputMove.y;
    if (rope && rope->RopeEnabled())
        rope->Disable();
}

void AnimationController::JumpOffTheWall() {
    animState = defAnimState;
    if (climbingSensors)
        climbingSensors->DisableSensorsForJumpOffTheWall();
    // An impulse is divided by the mass: with a unit normal, 500 changes the speed of a 100 kg
    // body by 5 m/s, straight away from the wall.
    if (rbody)
        rbody->AddForce(WallNormal * JumpOffTheWallForce, engine::physics::ForceMode::Impulse);
}

void AnimationController::OnCollisionStay(const engine::physics::Collision& collision) {
    if (animState != AnimState::WallClimb)
        return;
    // Rebuilt from the contacts of each collision call, so a normal from an earlier wall cannot
    // linger.
    WallNormal = Vector3::zero();
    reverseTurn = false;
    for (const engine::physics::ContactPoint& contact : collision.contacts) {
        // Compares the contact with the sum gathered so far, before adding it. Normals (1, 0, 0)
        // and (0, 0, 1) have a dot of 0, below 0.8, and mark a corner. Contacts too flat to climb
        // are compared as well, though they never join the sum.
        if (WallNormal != Vector3::zero() && Vector3::Dot(WallNormal, contact.normal) < kCornerDot)
            reverseTurn = true;
        if (IsClimbAngle(contact.normal))
            WallNormal += contact.normal;
    }
    // Without a usable normal there is no direction to look in, so the body keeps its facing.
    if (WallNormal == Vector3::zero() || !hasWallFlag)
        return;
    WallNormal = WallNormal.normalized();
    const Quaternion facing = Quaternion::LookRotation(-WallNormal, Vector3::up());
    transform().SetRotation(facing);
    if (rbody)
        rbody->SetRotation(facing);
}

void AnimationController::WallClimbRootMotion() {
    const engine::Transform& body = rbody->transform();
    // The clip supplies the sideways and vertical speed, while its forward part is replaced by a
    // steady push that keeps the body touching the wall, as OnCollisionStay needs. With a push of
    // 3, local (0.5, 2, 0.1) becomes (0.5, 2, 3). At a corner the push is dropped.
    const Vector3 local = body.InverseTransformDirection(MainAnimator->velocity());
    rbody->SetVelocity(
        body.TransformDirection(Vector3(local.x, local.y, reverseTurn ? 0.0f : ClimbingForwardSpeed)));
}

// ---------------------------------------------------------------------------------------------------
// Vehicle animations

float AnimationController::CurrentClipLength() const {
    // A 2 s clip yields 1.4 s, so control returns before the clip has fully played. With no clip
    // the wait is a single frame's time.
    const auto clips = MainAnimator->GetCurrentAnimatorClipInfo(BaseLayer);
    if (clips.empty() || clips.front().clip == nullptr)
        return Time::deltaTime();
    return clips.front().clip->length() * ExitTimeMultipler;
}

void AnimationController::SetGetInTrigger(const Vehicle::DrivableVehicle& vehicle) {
    if (!MainAnimator)
        return;
    MainAnimator->SetTrigger(getInHash);
    MainAnimator->SetInteger(vehicleTypeHash, static_cast<int32_t>(vehicle.GetVehicleType()));
}

void AnimationController::GetInOutVehicle(Vehicle::VehicleType vehicleType, bool isGettingIn, bool force,
                                          bool isLeft, bool jump, bool jumpInAir) {
    if (!MainAnimator)
        return;
    engine::anim::Animator& animator = *MainAnimator;
    animator.SetInteger(vehicleTypeHash, static_cast<int32_t>(vehicleType));
    animator.SetBool(leftFromVehicleHash, isLeft);
    animator.SetBool(jumpOutHash, jump);
    if (isGettingIn) {
        animator.SetTrigger(getInHash);
        animator.SetBool(forceGetHash, force);
    } else {
        animator.SetTrigger(getOutHash);
        // A jump out leaves the force parameter at its earlier value; jumping in mid-air also
        // tells the animator at once that the body is off the ground.
        if (!jump)
            animator.SetBool(forceGetHash, force);
        else if (jumpInAir)
            animator.SetBool(onGroundHash, false);
    }
    const float delay = CurrentClipLength();
    // An inactive body plays no exit animation, so nothing holds the player's control.
    if (!isGettingIn && animator.gameObject().activeInHierarchy()) {
        ExitAnimStart();
        ExitAnimEndDelay(delay);
    }
}

void AnimationController::StartInCar(Vehicle::VehicleType vehicleType, bool force, bool driverDead) {
    if (!MainAnimator)
        return;
    engine::anim::Animator& animator = *MainAnimator;
    animator.SetInteger(vehicleTypeHash, static_cast<int32_t>(vehicleType));
    animator.SetBool(forceGetHash, force);
    animator.SetBool(deadInCarHash, driverDead);
    animator.SetTrigger(startInCarHash);
    // Set directly instead of through ExitAnimStart, so the player component is not disabled here.
    // ExitAnimEnd needs the flag, or it would return without doing anything.
    isGetinOutState = true;
    ExitAnimEndDelay(CurrentClipLength());
}

// The player's own control waits while the body climbs out.
void AnimationController::ExitAnimStart() {
    if (isGetinOutState)
        return;
    isGetinOutState = true;
    if (isPlayer && player)
        player->SetEnabled(false);
}

void AnimationController::ExitAnimEnd() {
    if (!isGetinOutState || !isPlayer)
        return;
    if (coll)
        coll->SetEnabled(true);
    // A transformer's body keeps its parent; any other is detached and stays in the scene on its
    // own.
    if (!IsTransformer())
        transform().SetParent(nullptr);
    isGetinOutState = false;
    if (player) {
        player->SetEnabled(true);
        player->ShowWeapon();
    }
}

void AnimationController::ExitAnimEndDelay(float delay) {
    // Dropping the pending call makes the latest delay win: 1.4 s, then 0.7 s requested one second
    // later, ends once, 1.7 s after the first request. The string must match the method's name.
    CancelInvoke("ExitAnimEnd");
    Invoke("ExitAnimEnd", delay);
}

void AnimationController::NotAnimatedGetInOutVehicle(bool on, const Ref<engine::GameObject>& hidedObject) {
    // The sense is inverted: on hides the object, off shows it again.
    if (hidedObject)
        hidedObject->SetActive(!on);
}

void AnimationController::StartTweak() {
    tweakStart = true;
}

}  // namespace Game::Character::CharacterController
