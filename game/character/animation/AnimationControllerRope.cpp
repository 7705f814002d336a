// The animation controller's grappling rope: a shot pulls the player to a climbable wall, drags a loose
// object, a ragdoll or a person towards the player, or misses.

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/modes/Type.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/Human.h"
#include "game/character/player/Player.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/character/rope/Rope.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/progression/stats/StatsManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/world/props/PseudoDynamicObject.h"

namespace Game::Character::CharacterController {

using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Time;
using engine::Vector3;
using engine::physics::ForceMode;
using engine::physics::Physics;
using engine::physics::RaycastHit;
using engine::physics::Rigidbody;
using GlobalComponent::PointSoundManager;
using GlobalComponent::TypeOfSound;

namespace {
// Hits this close to the hook are the body's own surroundings, not targets.
constexpr float kMinTargetDistance = 1.0f;
// Time in seconds that hidden rope buttons wait, once the shot is possible again, before they
// show.
constexpr float kRopeButtonsDelay = 0.5f;
constexpr float kFlyLaunchRise = 10.0f;
constexpr float kLevelWithTarget = 0.5f;
// The flight ends when the target is this many steps away at the present speed.
constexpr float kFinishSteps = 10.0f;
// Distance from the wall, along its normal, at which a finished flight places the body.
constexpr float kOffTheWall = 0.5f;
// A steeper shot would be a line of no end; this is as far as any shot goes, in horizontal reaches.
constexpr float kMaxLengthInReaches = 10.0f;
// Limits the climb through the parents in Drag when no transform called "hips" turns up.
constexpr int kHipsSearchDepth = 20;
constexpr float kPersonPush = 6.0f;
constexpr float kVehiclePush = 1.5f;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

// Turns distance into pull strength: 10 gives 10 - 1 - 1 = 8, and the curve peaks at 50 with 50 -
// 25 - 1 = 24. Below about 1 the result would be negative as well and is cut to 0, so a target at
// the player's feet gets no pull.
float AnimationController::ForceScale(float distance) {
    // Past about 99 m the curve turns negative and would push the target away from the player.
    return Mathf::Max(distance - 0.01f * distance * distance - 1.0f, 0.0f);
}

// Stretches the shot so that its horizontal part stays the same at any slope: with a reach of 30,
// a level shot is 30 long and one at 60 degrees is 30 / 0.5 = 60. Straight up the cosine is close
// to 0; the floor of 1e-6 avoids a division by zero and the cap then gives 300.
float AnimationController::RopeLength(const Vector3& direction, float horizontalReach) {
    const float sine = Mathf::Clamp(Vector3::Dot(direction.normalized(), Vector3::up()), -1.0f, 1.0f);
    const float cosine = std::cos(std::asin(sine));
    return Mathf::Min(horizontalReach / Mathf::Max(cosine, 1e-6f), horizontalReach * kMaxLengthInReaches);
}

// Points from the body to the rope target. The flight uses it as it is, the drag negates it to
// pull things towards the player. It needs a rigidbody and a ropeTarget already set.
Vector3 AnimationController::targetDirection() const {
    return (ropeTarget.point - rbody->position()).normalized();
}

float AnimationController::targetDistance() const {
    return (ropeTarget.point - rbody->position()).magnitude();
}

bool AnimationController::RopeCooledDown() const {
    return Time::time() - cooldownStartTime > cooldownTime;
}

void AnimationController::SetCameraMode(int modeType, bool fast) {
    if (cameraManager)
        cameraManager->SetMode(static_cast<Modes::Type>(modeType), fast);
}

void AnimationController::ReturnCameraFromFly() {
    // Without a start mode the camera keeps its current mode, but the flag is cleared all the
    // same, so HandleRopeStage does not try again on each step.
    if (cameraManager && cameraManager->ActivateModeOnStart)
        cameraManager->SetMode(cameraManager->ActivateModeOnStart, false);
    flyCameraEnabled = false;
}

// The shooting body's own stamina: each form of the player has its stats.
void AnimationController::SpendRopeStamina() const {
    if (player)
        player->stats.stamina.SetAmount(-StaminaCost);
}

// ---------------------------------------------------------------------------------------------------
// The stage

void AnimationController::HandleRopeStage() {
    if (!isGliding && CharacterModel)
        CharacterModel->transform().SetLocalRotation(Quaternion::identity());
    // The stage has meaning only while the rope is active. Whatever cleared ropeActive, the next
    // shot then starts from Default, which both Begin methods demand.
    if (!ropeActive)
        ropeState = RopeShootState::Default;
    // Both the glide and the rope flight switch the fly camera on; this is where it goes back
    // after landing or reaching a wall.
    if (flyCameraEnabled && (animOnGround || animState == AnimState::WallClimb)) {
        ReturnCameraFromFly();
        if (hasWallFlag)
            SetCameraConfigMode("WallClimb");
    }
    HideShowButtons();

    const bool requested = input.shootRope && RopeCooledDown();
    // A climbing player must leave the wall first, because the drag branch of ShootRope refuses to
    // work in WallClimb.
    if (requested && !ropeActive) {
        if (animState == AnimState::WallClimb)
            JumpOffTheWall();
        ropeActive = true;
    }
    // An active rope keeps running through its stages after the button is released; only a new
    // shot needs the request.
    if (!requested && !ropeActive)
        return;
    switch (ropeState) {
        case RopeShootState::FlyStarting:
            RopeFlyStart();
            break;
        case RopeShootState::DragStarting:
            Drag();
            break;
        case RopeShootState::Flying:
            RopeFlying();
            break;
        case RopeShootState::Default:
            // A fresh request arrives here in the same step, since ropeActive was just set and the
            // state is still Default.
            if (input.shootRope)
                ShootRope();
            break;
    }
}

void AnimationController::HideShowButtons() {
    if (SprintButton)
        SprintButton->SetActive(!ropeActive && animState != AnimState::WallClimb);
    // The buttons show only when the stamina covers a shot and the player is not in MoveAim.
    // Hiding is immediate, showing is delayed.
    const bool affordable = player && player->stats.stamina.Current >= StaminaCost;
    if (affordable && animState != AnimState::MoveAim) {
        for (const Ref<engine::GameObject>& button : ShootRopeButtons)
            ActivateObjectWithDelay(button, kRopeButtonsDelay);
        return;
    }
    for (const Ref<engine::GameObject>& button : ShootRopeButtons) {
        if (button)
            button->SetActive(false);
    }
    // Starts the wait from zero, so that time gathered before the buttons were hidden does not
    // shorten the next delay.
    activateTimer = 0.0f;
}

void AnimationController::ActivateObjectWithDelay(const Ref<engine::GameObject>& obj, float delay) {
    if (!obj || obj->activeSelf())
        return;
    // The timer is a member shared by the buttons and advances once per call for a hidden one.
    // With a single hidden button and steps of 0.02 s, the 0.5 s delay takes about 25 calls.
    if (activateTimer < delay) {
        activateTimer += Time::fixedDeltaTime();
        return;
    }
    obj->SetActive(true);
    activateTimer = 0.0f;
}

// Looks only at the state now playing on the base layer. ShootRope uses it to refuse a new shot
// while the drag or fail animation of the last one still runs.
bool AnimationController::RopeAnimationsFinished() const {
    const engine::anim::AnimatorStateInfo state = MainAnimator->GetCurrentAnimatorStateInfo(BaseLayer);
    return !state.IsName("RopeDrag") && !state.IsName("Fail");
}

// ---------------------------------------------------------------------------------------------------
// The shot

engine::Ray AnimationController::RopeAimRay() const {
    const TargetManager* targets = TargetManager::Instance();
    if (targets != nullptr && targets->Camera)
        return targets->Camera->ScreenPointToRay(targets->RopeAimPosition());
    // Without a crosshair the body aims from its head at its look point.
    const Vector3 head = transform().position() + Vector3::up() * 1.5f;
    // The look point can coincide with the head, which leaves no direction to normalize; the
    // body's forward is used then.
    const Vector3 towards = lookPos - head;
    return {head, towards.sqrMagnitude() > 0.0f ? towards.normalized() : transform().forward()};
}

void AnimationController::ShootRope() {
    // A shot refused here clears ropeActive but does not start the cooldown, so the player can try
    // again as soon as the animation ends.
    if (!RopeAnimationsFinished()) {
        ropeState = RopeShootState::Default;
        ropeActive = false;
        return;
    }
    if (!RopeCooledDown())
        return;
    // The cooldown starts before the result is known, so a miss costs waiting time too. Stamina is
    // spent only in the two Begin methods, so a miss costs none.
    cooldownStartTime = Time::time();
    const engine::Ray ray = RopeAimRay();
    const float length = RopeLength(ray.direction, maxRopeXZDistance);
    // The blocking layers are part of the mask because the loop has to see them to stop at them;
    // left out, the rope would pass through.
    const int mask = WallsLayerMask | DragLayerMask | DoNotShootThroughThisLayerMask;
    const std::vector<RaycastHit> hits = Physics::RaycastAll(ray, length, mask);
    const Vector3 heading = Flat(ray.direction);
    // Only the yaw follows the aim, so the body stays upright. A shot straight up or down has no
    // heading and leaves the rotation alone.
    if (heading.sqrMagnitude() > 0.0f)
        transform().SetRotation(Quaternion::LookRotation(heading));

    PointSoundManager* sounds = PointSoundManager::Instance();
    // The first hit that passes one of the two tests decides the shot. A hit on a blocking layer
    // ends the search and is treated as a miss by the code after the loop.
    for (const RaycastHit& hit : hits) {
        const int layer = hit.collider->gameObject().layer();
        if (LayerInLayerMask(layer, DoNotShootThroughThisLayerMask))
            break;
        if (hit.collider->CompareTag("Player") || hit.distance <= kMinTargetDistance)
            continue;
        // A wall hit that fails here, for example by its angle or during superfly, is not yet
        // discarded: if its layer is also in DragLayerMask, the drag test below can still take it.
        if (!SuperFlying() && LayerInLayerMask(layer, WallsLayerMask) && IsClimbAngle(hit.normal) &&
            EnableClimbWalls) {
            ropeTarget = hit;
            // The flight aims at the shifted point while the rope is drawn to the real hit, so the
            // body can arrive beside the spot where the rope holds.
            ropeTarget.point -= targetOffset;
            if (rope)
                rope->ShootTarget(hit.point, ropeExpandTime, ropeStraighteningTime, false);
            BeginRopeFlyStage();
            if (sounds != nullptr)
                sounds->PlaySoundAtPoint(transform().position(), TypeOfSound::RopeShoot);
            return;
        }
        if (LayerInLayerMask(layer, DragLayerMask) && animState != AnimState::WallClimb && !isGliding) {
            ropeTarget = hit;
            if (sounds != nullptr)
                sounds->PlaySoundAtPoint(transform().position(), TypeOfSound::RopeShoot);
            // Kept relative to the collider's transform so that the rope can follow a target that
            // moves. Drag uses the same offset later when it pushes a parent body such as a
            // vehicle's.
            movingTargetOffset = hit.point - hit.collider->transform().position();
            if (rope) {
                rope->ShootMovingTarget(engine::MakeRef(hit.collider->transform()), movingTargetOffset,
                                        ropeExpandTime, ropeStraighteningTime, false);
            }
            BeginDragStage();
            return;
        }
    }
    if (sounds != nullptr)
        sounds->PlaySoundAtPoint(transform().position(), TypeOfSound::RopeShoot);
    if (rope)
        rope->ShootFail(ray.direction, length, ropeExpandTime, ropeStraighteningTime, false);
    // The fail animation is played only when standing or in superfly; in an ordinary fall the miss
    // shows through the rope and sound alone.
    if (animOnGround || SuperFlying())
        MainAnimator->SetTrigger(ropeFailHash);
    ropeState = RopeShootState::Default;
    ropeActive = false;
}

void AnimationController::BeginRopeFlyStage() {
    // A shot can begin only from Default. This guards against spending stamina and setting the
    // trigger twice for one flight.
    if (ropeState != RopeShootState::Default)
        return;
    if (rbody)
        rbody->useGravity = false;
    SpendRopeStamina();
    ropeStartTime = Time::time();
    ropeState = RopeShootState::FlyStarting;
    MainAnimator->SetTrigger(shootRopeFlyHash);
    // RopeFlying cancels as soon as animOnGround is set, so a shot from the ground must first lift
    // the player and clear the flag.
    if (animOnGround) {
        velocity.y = kFlyLaunchRise;
        animOnGround = false;
        JumpEvent.Invoke();
    }
}

void AnimationController::BeginDragStage() {
    if (ropeState != RopeShootState::Default)
        return;
    SpendRopeStamina();
    // Drag measures dragDelay from this moment, so the pull comes some time after the shot.
    ropeStartTime = Time::time();
    ropeState = RopeShootState::DragStarting;
    MainAnimator->SetTrigger(shootRopeDragHash);
}

// ---------------------------------------------------------------------------------------------------
// The flight

void AnimationController::RopeFlyStart() {
    if (Time::time() - ropeStartTime <= flyStartDelay)
        return;
    // The player may touch a wall while still waiting for the start. The flight is then skipped
    // for a climb, and the trigger is withdrawn so that the fly animation does not start late.
    if (hasWallFlag) {
        MainAnimator->ResetTrigger(shootRopeFlyHash);
        animState = AnimState::WallClimb;
        if (rope)
            rope->Disable();
        ropeActive = false;
        return;
    }
    // Earlier motion is wiped so that the launch depends on the impulse alone: a ropeStartForce of
    // 700 on a mass of 70 gives 10 units per second straight at the target.
    rbody->SetVelocity(Vector3::zero());
    velocity = Vector3::zero();
    SetCameraMode(static_cast<int>(Modes::Type::Fly), true);
    flyCameraEnabled = true;
    rbody->AddForce(targetDirection() * ropeStartForce, ForceMode::Impulse);
    ropeState = RopeShootState::Flying;
}

void AnimationController::RopeFlying() {
    // LookAt tilts the whole body towards the target, pitch included; RopeFlyCancel and
    // RopeFlyFinish set it straight again.
    rbody->transform().LookAt(ropeTarget.point);
    rbody->SetRotation(rbody->transform().rotation());
    rbody->AddForce(targetDirection() * ropeForce, ForceMode::Force);
    if (weaponController)
        weaponController->ActivateFists();
    const Vector3 body = rbody->position();
    // Once the body is within 0.5 of the target's height, the controller's own velocity takes over
    // only the horizontal part of the body's speed.
    if (Mathf::Abs(ropeTarget.point.y - body.y) < kLevelWithTarget && rbody->velocity().y != 0.0f) {
        const Vector3 current = rbody->velocity();
        velocity = Vector3(current.x, 0.0f, current.z);
    }
    // Cancelling is tested before arrival, so a jump pressed close to the wall lets go instead of
    // starting a climb.
    if (animOnGround || hasWallFlag || input.jump) {
        RopeFlyCancel();
        return;
    }
    // The margin grows with speed so that a fast body does not overshoot: at 30 units per second
    // and 0.02 s steps it is 30 * 0.02 * 10 = 6 units. RopeFlyFinish covers the rest by placing
    // the body directly.
    if (targetDistance() < rbody->velocity().magnitude() * Time::fixedDeltaTime() * kFinishSteps) {
        RopeFlyFinish();
        return;
    }
    if (input.shootRope && RopeCooledDown())
        RopeFlyReshoot();
}

void AnimationController::RopeFlyCancel() {
    // Takes the pitch out of the flight pose and keeps the heading. The speed is not touched, so
    // the player carries on with the momentum of the flight.
    const Vector3 heading = Flat(rbody->transform().forward());
    if (heading.sqrMagnitude() > 0.0f) {
        transform().SetRotation(Quaternion::LookRotation(heading));
        rbody->SetRotation(transform().rotation());
    }
    ropeState = RopeShootState::Default;
    ropeActive = false;
    if (rope)
        rope->Disable();
}

void AnimationController::RopeFlyFinish() {
    // Both the controller's velocity and the body's are cleared, since either one left over could
    // carry the player off the wall.
    velocity = Vector3::zero();
    rbody->SetVelocity(Vector3::zero());
    ropeState = RopeShootState::Default;
    animState = AnimState::WallClimb;
    ropeActive = false;
    const Vector3 normal = ropeTarget.normal;
    // The normal points out of the wall, so its negative makes the player face it. For a target at
    // z = 10 with normal (0, 0, -1) the body ends at z = 9.5 looking along +z.
    const Quaternion facing = Quaternion::LookRotation(-normal, Vector3::up());
    rbody->SetPosition(ropeTarget.point + normal * kOffTheWall);
    rbody->SetRotation(facing);
    transform().SetPositionAndRotation(ropeTarget.point + normal * kOffTheWall, facing);
    if (rope)
        rope->Disable();
}

void AnimationController::RopeFlyReshoot() {
    // The Begin methods return at once unless the state is Default, so it is reset before the new
    // shot. If that shot misses, ShootRope clears ropeActive and the old flight is over.
    ropeState = RopeShootState::Default;
    ShootRope();
}

bool AnimationController::IsStaticLayer(int layer) {
    return layer == engine::LayerMask::NameToLayer("ComplexStaticObject") ||
           layer == engine::LayerMask::NameToLayer("SimpleStaticObject");
}

void AnimationController::OnCollisionExit(const engine::physics::Collision& collision) {
    // Ends the wall handling in SuperFlyMovement, which takes a zero normal to mean no wall.
    if (SuperFlying() && collision.gameObject && IsStaticLayer(collision.gameObject->layer()))
        collisionNormal = Vector3::zero();
}

void AnimationController::OnCollisionEnter(const engine::physics::Collision& collision) {
    // In superfly the direction of the collision impulse serves as the wall normal, which
    // SuperFlyMovement uses to slide along the surface.
    if (SuperFlying() && collision.gameObject && IsStaticLayer(collision.gameObject->layer()))
        collisionNormal = collision.impulse.normalized();
    // The rest concerns only the rope flight. The empty contact list must be ruled out here
    // because front() is read below.
    if (ropeState != RopeShootState::Flying || !collision.gameObject || collision.contacts.empty())
        return;
    if (!LayerInLayerMask(collision.gameObject->layer(), WallsLayerMask))
        return;
    const engine::physics::ContactPoint& contact = collision.contacts.front();
    // The body may meet a wall other than the one aimed at, or meet it earlier. The contact
    // replaces the target, so that RopeFlyFinish attaches the player where the touch happened.
    ropeTarget.point = contact.point;
    ropeTarget.normal = contact.normal;
    if (IsClimbAngle(contact.normal))
        RopeFlyFinish();
    else
        RopeFlyCancel();
}

// ---------------------------------------------------------------------------------------------------
// The drag

void AnimationController::Push(Rigidbody& r, float directionMultiplier, float upMultiplier,
                               const Vector3& offset) const {
    // The target is stopped first, so the result does not depend on how it was moving. At distance
    // 10 the scale is 8, so a multiplier of 6 asks for a speed change of 48 towards the player and
    // 1.5 for one of 12, with the upward part added on top.
    r.SetVelocity(Vector3::zero());
    const Vector3 change = -targetDirection() * ForceScale(targetDistance()) * directionMultiplier +
                           Vector3::up() * dragVerticalSpeedComponent * upMultiplier;
    r.AddForceAtPosition(change, r.position() + offset, ForceMode::VelocityChange);
}

void AnimationController::PullLoose(Rigidbody& r) const {
    // Unlike Push, this keeps the speed the object already has and acts at the point the rope hit,
    // so an off-centre hit can also spin it.
    const Vector3 change =
        -targetDirection() * ForceScale(targetDistance()) + Vector3::up() * dragVerticalSpeedComponent;
    r.AddForceAtPosition(change, ropeTarget.point, ForceMode::VelocityChange);
}

void AnimationController::Drag() {
    if (Time::time() - ropeStartTime <= dragDelay)
        return;
    if (rope)
        rope->Decrease();
    // The rope is released before the target is examined, because the branches below return at
    // many places and none of them resets the state.
    ropeActive = false;
    ropeState = RopeShootState::Default;
    // The target may have disappeared during the delay; there is nothing left to pull then.
    if (!ropeTarget.collider)
        return;
    engine::GameObject& object = ropeTarget.collider->gameObject();

    if (const auto prop = object.GetComponent<GlobalComponent::PseudoDynamicObject>()) {
        // The prop is made dynamic first, and its rigidbody is looked up only afterwards, so that
        // a body gained by the replacement is found.
        prop->ReplaceOnDynamic(Vector3::zero(), Vector3::zero());
        if (const auto body = object.GetComponent<Rigidbody>())
            PullLoose(*body);
        return;
    }
    if (const auto person = object.GetComponent<Human>()) {
        Ref<engine::GameObject> ragdoll;
        // The ragdoll comes back through the second argument and may be empty, in which case
        // nobody is pushed. The pull goes to the ragdoll's body, not to the person that was hit.
        person->ReplaceOnRagdoll(true, ragdoll, false);
        if (ragdoll) {
            if (const auto part = ragdoll->GetComponentInChildren<Rigidbody>())
                Push(*part, kPersonPush, kPersonPush, Vector3::zero());
        }
        return;
    }
    if (const auto npc = object.GetComponent<Enemy::HumanoidStatusNPC>()) {
        // A character that cannot become a ragdoll is not moved at all, though the stamina for the
        // shot is already spent.
        if (!npc->Ragdollable)
            return;
        // It fights back once it is up again; the smart controller's target choice comes with it.
        if (npc->BaseNPC)
            npc->BaseNPC->ChangeController(Enemy::BaseNPC::NPCControllerType::Smart);
        Ref<engine::GameObject> ragdoll;
        npc->ReplaceOnRagdoll(true, ragdoll);
        // The hips are asked for after the replacement, since the pull is meant for the ragdoll it
        // creates.
        if (const Ref<engine::Transform> hips = npc->GetRagdollHips()) {
            if (const auto hipsBody = hips->GetComponent<Rigidbody>())
                Push(*hipsBody, kPersonPush, kPersonPush, Vector3::zero());
        }
        return;
    }
    const bool small = object.layer() == engine::LayerMask::NameToLayer("SmallDynamic");
    if (small) {
        if (const auto part = object.GetComponent<Rigidbody>()) {
            // A loose part of a ragdoll: the pull goes to its hips, and the ragdoll stays down.
            Ref<engine::Transform> hips;
            Ref<engine::Transform> walk = engine::MakeRef(object.transform());
            // Starts at the hit part itself and looks at no more than 21 transforms, depth 0 to
            // 20, stopping earlier at the root or at the hips.
            for (int depth = 0; walk && depth <= kHipsSearchDepth; ++depth, walk = walk->parent()) {
                if (walk->name() == "hips") {
                    hips = walk;
                    break;
                }
            }
            if (!hips) {
                // Not a part of a ragdoll but a loose thing of its own: the pull sized for a whole
                // skeleton hanging from its hips would throw it far past the player.
                PullLoose(*part);
                return;
            }
            const Vector3 offset = hips->position() - part->position();
            // The hit part stays the one to be pushed if the hips have no rigidbody of their own.
            Ref<Rigidbody> pushed = part;
            if (const auto hipsBody = hips->GetComponent<Rigidbody>()) {
                // A ragdoll in any state other than Ragdolled may be getting up, so its wake-up
                // status is switched off before the pull.
                if (const auto wakeUper = hips->GetComponentInChildren<Enemy::RagdollWakeUper>();
                    wakeUper && wakeUper->CurrentState != Enemy::RagdollState::Ragdolled)
                    wakeUper->SetRagdollWakeUpStatus(false);
                pushed = hipsBody;
            }
            Push(*pushed, kPersonPush, kPersonPush, offset);
            return;
        }
    }
    // Reached by what no earlier branch took, including a SmallDynamic object without a rigidbody
    // of its own. If no body is found in the parents, the drag ends without effect.
    if (const auto parentBody = object.GetComponentInParent<Rigidbody>()) {
        // The vehicle is told of the drag before the push, so its reaction runs ahead of the
        // change in speed.
        if (const auto vehicle = parentBody->GetComponent<Vehicle::DrivableVehicle>())
            vehicle->OnRopeDrag();
        Push(*parentBody, kVehiclePush, 1.0f, movingTargetOffset);
    }
}

}  // namespace Game::Character::CharacterController
