// The player body's steps into and out of vehicles, its walk to a car's door and its driver-seat status.
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/player/CharacterSensor.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/weapons/controller/WeaponController.h"

namespace Game::Character::CharacterController {

using engine::Ref;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Vehicle::DrivableVehicle;

namespace {

// The camera follows what the jump shows; nothing when the scene has no camera manager.
void CameraFollows(const Ref<engine::Transform>& target) {
    if (!target)
        return;
    if (CameraManager* cameras = engine::Object::FindObjectOfType<CameraManager>().Get())
        cameras->SetCameraTarget(target);
}

}  // namespace

// Only arms the walk: the steps are made by WalkToCar. The timer starts from zero, so the timeout
// is measured from this call and not from an earlier walk.
void Player::StartWalkToCar(const Ref<engine::Transform>& door) {
    MoveToCar = true;
    CarToMove = door;
    MoveToCarTimer = 0.0f;
}

// Leaves CarToMove and MoveToCarTimer untouched. GetInOutVehicle still reads the timer after the
// walk has ended, so resetting it here would lose the sign that the walk timed out.
void Player::EndWalk() {
    MoveToCar = false;
    if (agent && agent->enabled())
        agent->SetEnabled(false);
}

// Returns a flat, unnormalised offset to the next point to walk to. The agent serves only as a
// path finder: its steering target replaces the door as the goal. With no agent, off the nav mesh
// or with a refused destination, the offset points straight at the door.
Vector3 Player::WalkDirection(const Vector3& door) {
    Vector3 target = door;
    if (agent) {
        agent->SetEnabled(true);
        if (agent->isOnNavMesh() && agent->SetDestination(door))
            target = agent->steeringTarget();
        else
            agent->SetEnabled(false);
    }
    Vector3 direction = target - transform().position();
    direction.y = 0.0f;
    return direction;
}

// One step of the walk, which ends in one of several ways: nothing left to walk to, the timeout,
// move input, or arrival at a free door. If none of these returns early, the step sets `move` to a
// unit direction or to zero.
void Player::WalkToCar(const Vector2& moveInput) {
    PlayerInteractionsManager* interactions = playerInteractionsManager.Get();
    const Ref<DrivableVehicle> vehicle = interactions ? interactions->LastDrivableVehicle : nullptr;
    if (!interactions || !vehicle || !CarToMove) {
        EndWalk();
        return;
    }
    MoveToCarTimer += Time::deltaTime();
    // A vehicle faster than the limit restarts the wait, so the timeout counts only unbroken time
    // during which the vehicle is slow enough to be entered.
    if (vehicle->Speed() > BlocketMoveToCarSpeed) {
        MoveToCarTimer = 0.0f;
    } else if (MoveToCarTimer >= MoveToCarTimeout && interactions->IsAbleToInteractWithVehicle()) {
        // EndWalk keeps the timer at or above the timeout, and that value is what makes
        // GetInOutVehicle choose the instant entry over the animated one.
        EndWalk();
        interactions->InteractionWithVehicle();
        return;
    }
    if (Vector3::Distance(transform().position(), vehicle->transform().position()) > RangeToStop)
        EndWalk();
    // Input on either axis hands control back to the player at once, before the door is tested, so
    // a player who steers away is not pulled into the vehicle.
    if (moveInput.x != 0.0f || moveInput.y != 0.0f) {
        EndWalk();
        interactions->RemoveObstacles();
        return;
    }
    const Vector3 door = CarToMove->position();
    Vector3 offset;
    // The distance is squared, so DistanceForDoor is a squared reach as well: a value of 4 would
    // let the player enter from 2 units away. The offset is only there because the call needs it;
    // its value is not used here.
    if ((door - transform().position()).sqrMagnitude() <= DistanceForDoor &&
        interactions->IsAbleToInteractWithVehicle() &&
        !vehicle->IsDoorBlockedOffset(BlockedLayerMask, engine::MakeRef(transform()), offset, true)) {
        EndWalk();
        interactions->InteractionWithVehicle();
        return;
    }
    const Vector3 direction = WalkDirection(door);
    // The filter takes two-dimensional samples, so the ground plane's x and z travel as x and y
    // and are unpacked again below.
    Vector2 smoothed(direction.x, direction.z);
    if (velocityFilter) {
        velocityFilter->AddSample(smoothed);
        smoothed = velocityFilter->GetValue();
    }
    Vector3 heading(smoothed.x, 0.0f, smoothed.y);
    // A squared length of 1e-8 is a length of 0.0001. A heading no longer than that has no
    // dependable direction, so the player stands still instead of normalising it.
    move = heading.sqrMagnitude() > 1e-8f ? heading.normalized() : Vector3::zero();
}

// `isInOut` is true for getting in and false for getting out. The body's own parts are switched
// first; then the change is either instant (forced out, or seated directly) or left to the
// animation controller. Each of these paths raises PlayerGetInOutVehicleEvent once, as its last
// step, so listeners find the parts already switched.
void Player::GetInOutVehicle(bool isInOut, bool force, const Ref<DrivableVehicle>& vehicle, bool crash) {
    if (!vehicle)
        return;
    const bool out = !isInOut;
    if (animationController)
        animationController->SetEnabled(out);
    if (collider)
        collider->SetEnabled(out);
    if (dontGoThroughThings)
        dontGoThroughThings->SetEnabled(out);
    if (CharacterSensor)
        CharacterSensor->gameObject().SetActive(out);
    // A seated body is kinematic, so forces do not move it while it rides along; getting out makes
    // it dynamic again. A transformer's rigid body is left as it is.
    if (rigidbody && !IsTransformer)
        rigidbody->isKinematic = isInOut;
    const Ref<engine::anim::Animator> animator = animationController ? animationController->MainAnimator : nullptr;
    if (isInOut) {
        SetEnabled(false);
        if (const Ref<Weapons::WeaponController>& weapons = WeaponController())
            weapons->HideWeapon();
    } else {
        if (animator)
            animator->SetEnabled(true);
        // When an exit animation is due, the weapon is not shown at this point, since the body is
        // still on its way out.
        if (crash || !vehicle->HasExitAnimation())
            ShowWeapon();
    }
    if (out) {
        Vector3 offset;
        const bool blocked =
            vehicle->IsDoorBlockedOffset(BlockedLayerMask, engine::MakeRef(transform()), offset, false);
        // A blocked door, a crash or a vehicle without an exit animation each rule out the
        // animated way, so the body is placed outside at once, using the offset that went through
        // the door check.
        if (blocked || crash || !vehicle->HasExitAnimation()) {
            ForcedOutOfTheVehicle(offset, vehicle);
            vehicle->ResetDriver();
            PlayerGetInOutVehicleEvent(isInOut);
            return;
        }
    } else if (MoveToCarTimer >= MoveToCarTimeout || !vehicle->HasEnterAnimation()) {
        EnterToVehicleInstantly(vehicle);
        MoveToCarTimer = 0.0f;
        PlayerGetInOutVehicleEvent(isInOut);
        return;
    }
    // Set only on the animated path; both instant paths clear the flag instead.
    vehicle->AnimateGetInOut = true;
    if (animationController) {
        const bool left = vehicle->PointOnTheLeft(transform().position());
        animationController->GetInOutVehicle(vehicle->GetVehicleType(), isInOut, force, left, false, false);
    }
    if (out)
        vehicle->ResetDriver();
    PlayerGetInOutVehicleEvent(isInOut);
}

// Seats the body without an animation: it goes to the first entry point, if there is one, and its
// world rotation is reset. Unless the vehicle controls the player's animations itself, the
// skeleton is then fitted to the driver's hips, which needs the interactions manager and both
// hips.
void Player::EnterToVehicleInstantly(const Ref<DrivableVehicle>& vehicle) {
    vehicle->AnimateGetInOut = false;
    const Ref<engine::anim::Animator> animator = animationController ? animationController->MainAnimator : nullptr;
    if (animator)
        animator->SetEnabled(false);
    const auto& doors = vehicle->VehiclePoints.EnterFromPositions;
    if (!doors.empty() && doors.front())
        transform().SetPosition(doors.front()->position());
    transform().SetRotation(engine::Quaternion::identity());
    if (vehicle->IsControlsPlayerAnimations() || !animationController)
        return;
    animationController->SetGetInTrigger(*vehicle);
    // The animator has to be off from here on: a running one would write its own pose over the
    // bones that are placed below.
    if (animator)
        animator->SetEnabled(false);
    if (!playerInteractionsManager)
        return;
    PlayerInteractionsManager& interactions = *playerInteractionsManager;
    const Ref<engine::Transform> hips = interactions.CharacterHips();
    const Ref<engine::Transform> seat = interactions.DriverHips();
    if (!hips || !seat)
        return;
    PlayerInteractionsManager::MoveCharacterToSitPosition(*hips, *seat, 1.0f);
    interactions.TweakingSkeleton(*hips, *seat, 1.0f);
}

// The body is detached before it is moved, so it no longer follows the vehicle. The offset is
// added to the vehicle's position in world axes, without being turned by the vehicle's rotation.
void Player::ForcedOutOfTheVehicle(const Vector3& offset, const Ref<DrivableVehicle>& vehicle) {
    transform().SetParent(nullptr);
    if (animationController && animationController->MainAnimator)
        animationController->MainAnimator->Rebind();
    vehicle->AnimateGetInOut = false;
    SetEnabled(true);
    transform().SetPosition(vehicle->transform().position() + offset);
    // The remembered previous position moves along with the body; otherwise the jump from the seat
    // would count as one long step through whatever lies between.
    if (dontGoThroughThings)
        dontGoThroughThings->SetPrevPostion(transform().position());
    if (animationController) {
        // No exit animation plays on this path, so its start and end steps are run back to back to
        // leave the controller in the state that follows an exit.
        animationController->ExitAnimStart();
        animationController->ExitAnimEnd();
    }
}

void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                                bool /*lookOnVehicleFirst*/, bool jumpInAir, bool revertYRotateOnFinish,
                                const Ref<DrivableVehicle>& vehicle) {
    if (IsTransformer)
        return;
    // Stays set until the last line of JumpOut, so it covers the waits as well as the animation.
    jumpingOut = true;
    StartRoutine(JumpOut(canWakeUp, animationTimeLength, isReplaceOnRagdoll, jumpInAir, revertYRotateOnFinish,
                         vehicle));
    if (vehicle)
        vehicle->ResetDriver();
}

// The vehicle reference is taken by value because the routine goes on after its caller has
// returned; a reference parameter could dangle after the first wait.
engine::Routine Player::JumpOut(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                                bool revertYRotateOnFinish, Ref<DrivableVehicle> vehicle) {
    if (animationController) {
        animationController->tweakStart = false;
        animationController->SetEnabled(true);
        animationController->ExitAnimStart();
        if (animationController->MainAnimator)
            animationController->MainAnimator->SetEnabled(true);
        // The interactions manager's last vehicle decides which animation is played; the vehicle
        // passed in is used only when there is no manager.
        const Ref<DrivableVehicle> last =
            playerInteractionsManager ? playerInteractionsManager->LastDrivableVehicle : vehicle;
        if (last)
            animationController->GetInOutVehicle(last->GetVehicleType(), false, false, true, true, jumpInAir);
    }
    co_await engine::WaitForFixedUpdate();
    // A player who died during the wait for the physics step is not moved to the jump-out point.
    if (vehicle && vehicle->VehiclePoints.JumpOutPosition && !IsDead())
        transform().SetPosition(vehicle->VehiclePoints.JumpOutPosition->position());
    CameraFollows(GetHips());
    co_await engine::WaitForSeconds(animationTimeLength);
    // Parent, collider, rigid body and behaviour are given back only after the animation's time
    // has passed, so physics does not act on the body while the jump is being shown.
    transform().SetParent(nullptr);
    if (collider)
        collider->SetEnabled(true);
    if (rigidbody)
        rigidbody->isKinematic = false;
    SetEnabled(true);
    if (CharacterSensor)
        CharacterSensor->gameObject().SetActive(true);
    if (animationController)
        animationController->ExitAnimEnd();
    if (isReplaceOnRagdoll) {
        engine::Ref<engine::GameObject> ragdoll;
        ReplaceOnRagdoll(canWakeUp, ragdoll, false);
        const Ref<engine::Transform> hips = ragdoll ? Human::GetHipsTransform(ragdoll) : nullptr;
        CameraFollows(hips);
        const Ref<engine::physics::Rigidbody> hipsBody =
            hips ? hips->GetComponent<engine::physics::Rigidbody>() : nullptr;
        const Ref<engine::physics::Rigidbody> vehicleBody = vehicle ? vehicle->MainRigidbody() : nullptr;
        // The ragdoll leaves with three times the vehicle's velocity and a slight lift: a vehicle
        // moving at 10 gives the hips 30 the same way plus 0.2 upwards. As a velocity change, the
        // push does not depend on the mass of the hips.
        if (hipsBody)
            hipsBody->AddForce((vehicleBody ? vehicleBody->velocity() * 3.0f : Vector3::zero()) + Vector3::up() * 0.2f,
                               engine::physics::ForceMode::VelocityChange);
    }
    // Negating the forward vector turns the body half round, and the camera is then set on the
    // body itself.
    if (revertYRotateOnFinish) {
        transform().SetForward(-transform().forward());
        CameraFollows(engine::MakeRef(transform()));
    }
    if (dontGoThroughThings)
        dontGoThroughThings->SetEnabled(true);
    ResetRotation();
    jumpingOut = false;
}

// Getting in takes a seat object from the pool, ties its damage to the vehicle and parents it
// there; getting out only returns that object and gives null. The clean-up sits in the
// before-return event, so it also runs when something else sends the seat back to the pool.
Ref<Enemy::DriverStatus> Player::ProceedDriverStatus(const Ref<DrivableVehicle>& vehicle, bool isGettingIn,
                                                     float delayedActivateTime) {
    if (!isGettingIn) {
        // A copy: the return's callback clears the field, and the pool must still know what it takes back.
        const Ref<engine::GameObject> seat = initiatedDriverStatusGO;
        if (InitiatedDriverStatus && seat)
            GlobalComponent::PoolManager::Instance().ReturnToPool(seat);
        return nullptr;
    }
    if (!vehicle || !DriverStatusPrefab)
        return nullptr;
    GlobalComponent::PoolManager& pool = GlobalComponent::PoolManager::Instance();
    // With every seat of the pool taken the player still drives, with no seat to take his hits.
    const Ref<engine::GameObject> object = pool.TryGetFromPool(DriverStatusPrefab);
    if (!object)
        return nullptr;
    const Ref<Enemy::DriverStatus> status = object->GetComponent<Enemy::DriverStatus>();
    initiatedDriverStatusGO = object;
    const Ref<Player> self(this);
    const Ref<DrivableVehicle> seatOf = vehicle;
    // The token lets the return event remove exactly this handler. Without that, a seat reused for
    // another vehicle would go on passing its hits to this one. With no status the token is 0 and
    // is not used.
    const uint64_t token = status ? status->DamageEvent.Add([seatOf](float damage, Ref<HitEntity> owner) {
        if (seatOf)
            seatOf->OnDriverStatusDamageEvent(damage, owner);
    })
                                  : 0;
    pool.AddBeforeReturnEvent(object, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                          [self, status, token](const Ref<engine::GameObject>&) {
                                              if (status)
                                                  status->DamageEvent.Remove(token);
                                              if (self) {
                                                  self->initiatedDriverStatusGO = nullptr;
                                                  self->InitiatedDriverStatus = nullptr;
                                              }
                                          }));
    engine::Transform& at = object->transform();
    // The parent is set first because the position and angles below are relative to the vehicle.
    at.SetParent(engine::MakeRef(vehicle->transform()));
    if (vehicle->VehicleSpecificPrefab) {
        at.SetLocalPosition(vehicle->VehicleSpecificPrefab->PlayerDriverStatusPosition);
        at.SetLocalEulerAngles(vehicle->VehicleSpecificPrefab->PlayerDriverStatusRotation);
    }
    InitiatedDriverStatus = status;
    if (status) {
        status->Init(engine::MakeRef(gameObject()), vehicle->DriverIsVulnerable());
        vehicle->CurrentDriver = status;
    }
    if (delayedActivateTime > 0.0f) {
        object->SetActive(false);
        // Everything the routine needs is passed as a parameter and not captured: parameters are
        // kept in the coroutine's frame, while captures would vanish with this temporary lambda at
        // the first wait.
        StartRoutine([](Ref<Player> body, Ref<engine::GameObject> waiting, float delay) -> engine::Routine {
            co_await engine::WaitForSeconds(delay);
            // The seat may have gone back to the pool during the wait. The field is then empty or
            // names another object, and this delay must not activate that one.
            if (body && body->initiatedDriverStatusGO == waiting)
                body->DelayedDriverStatusActivator();
        }(self, object, delayedActivateTime));
    }
    return status;
}

void Player::DelayedDriverStatusActivator() {
    if (initiatedDriverStatusGO)
        initiatedDriverStatusGO->SetActive(true);
}

}  // namespace Game::Character::CharacterController
