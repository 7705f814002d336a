/*
 * Passes driving input to the mech's animator, makes the mech stand up and sit down, and looks for
 * ground beneath it at intervals. Awake has to come first: it finds the animator, hashes the
 * parameter names and creates the throttle that FixedUpdate uses without a check. Move sets the
 * walking values for every mech, but turn steps and the shooting pose only for one that is not a
 * spider. Down switches the animator off after a delay, which StandUp cancels.
 */
#include "game/vehicles/mechs/MechAnimationController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/camera/modes/CameraManager.h"
#include "game/vehicles/mechs/DrivableMech.h"
#include "game/vehicles/mechs/MechGunController.h"

namespace Game::Mech {

using engine::Ref;
using engine::Vector3;
using engine::anim::StringToHash;

MechAnimationController::MechAnimationController() {
    // Invoke and CancelInvoke find the method by this name, so the string has to stay the same in
    // all of these places.
    RegisterOperation("DisableAnimator", &MechAnimationController::DisableAnimator);
}

MechAnimationController::MechAnimationController(const MechAnimationController& other)
    : Behaviour(other), isSpider(other.isSpider), groundLayerMask(other.groundLayerMask) {
    RegisterOperation("DisableAnimator", &MechAnimationController::DisableAnimator);
}

void MechAnimationController::Awake() {
    animator = GetComponent<engine::anim::Animator>();
    if (!animator)
        animator = gameObject().GetComponentInChildren<engine::anim::Animator>(true);
    drivableMech = GetComponent<DrivableMech>();
    TurnHash = StringToHash("Turn");
    ForwardHash = StringToHash("Forward");
    UpHash = StringToHash("Up");
    DownHash = StringToHash("Down");
    Right90Hash = StringToHash("Right90");
    Left90Hash = StringToHash("Left90");
    Turn180Hash = StringToHash("Turn180");
    makeShootHash = StringToHash("MakeShoot");
    // The callback holds this object's address. A copied throttle would go on probing for the
    // original, so each instance builds its own here.
    slowUpdateProc.emplace([this] { ProbeGround(); }, GroundProbeTime);
}

void MechAnimationController::Move(const MechInputs& inputs) {
    if (!animator)
        return;
    animator->SetFloat(ForwardHash, inputs.move.y);
    animator->SetFloat(TurnHash, inputs.move.x);
    // A spider gets neither turn steps nor a shooting pose, so its animator needs only the two
    // values above.
    if (isSpider)
        return;
    makeShoot = false;
    TurnSteps(inputs);
    makeShoot = ShootingPoseWanted(inputs);
    animator->SetBool(makeShootHash, makeShoot);
}

// Each turn step needs its input released, and the stick out of the turn-around zone, before the next.
void MechAnimationController::TurnSteps(const MechInputs& inputs) {
    // Right wins over left, and both win over turning around. With the stick held at -1 the first
    // call triggers Turn180 and clears the flag, and later calls do nothing. Easing it to -0.5
    // with both buttons up sets the flag again, and the next pull back can trigger another turn.
    if (inputs.right90 && buttonsAvailableForUse) {
        animator->SetTrigger(Right90Hash);
        buttonsAvailableForUse = false;
    } else if (inputs.left90 && buttonsAvailableForUse) {
        animator->SetTrigger(Left90Hash);
        buttonsAvailableForUse = false;
    } else if (inputs.move.y <= turnBackInputValue && buttonsAvailableForUse) {
        animator->SetTrigger(Turn180Hash);
        buttonsAvailableForUse = false;
    } else if (!inputs.right90 && !inputs.left90 && inputs.move.y >= turnBackInputValue && !buttonsAvailableForUse) {
        buttonsAvailableForUse = true;
    }
}

bool MechAnimationController::ShootingPoseWanted(const MechInputs& inputs) const {
    if (inputs.move.y >= StillInput || std::abs(inputs.move.x) >= StillInput || !inputs.fire)
        return false;
    const Ref<MechGunController> guns = drivableMech ? drivableMech->GunController() : nullptr;
    if (!guns)
        return false;
    // The camera's view is what the guns judge, not the mech's heading, so the pose follows where
    // the player looks. With no scene camera the pose stays off.
    const Ref<engine::render::Camera>& camera = Character::CameraManager::Instance().SceneCamera;
    return camera && guns->DirectionPermittedForShooting(camera->transform().forward());
}

void MechAnimationController::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

// The probe only ever sets the flag: a mech in the air keeps it as it was.
void MechAnimationController::ProbeGround() {
    // Starting 0.1 above the origin keeps the ray's start out of a floor level with the feet. With
    // a length of 0.5 it reaches 0.4 below the origin.
    const engine::Ray ray(transform().position() + Vector3::up() * GroundProbeRaise, Vector3::down());
    // Restores the buffer's full room for the raycast. Only the first count entries belong to this
    // probe, so the sort and the search stop at end and leave out old hits.
    probeHits.resize(GroundProbeHits);
    const int count = engine::physics::Physics::RaycastNonAlloc(ray, probeHits, GroundProbeLength, groundLayerMask);
    const auto end = probeHits.begin() + count;
    std::sort(probeHits.begin(), end, rayHitComparer);
    // Trigger volumes do not count as ground, since nothing can stand on them.
    if (std::any_of(probeHits.begin(), end, [](const auto& hit) { return !hit.isTrigger; }))
        OnGround = true;
}

void MechAnimationController::StandUp() {
    // A sit-down still under way would switch the animator off under the new driver.
    CancelInvoke("DisableAnimator");
    // Done before the animator check, so a mech without an animator is set upright too.
    ResetMechPosition();
    if (!animator)
        return;
    animator->SetEnabled(true);
    // A trigger stays set until a transition uses it, so a leftover Down could sit the mech down
    // again right after it stands up. Down clears Up for the same reason.
    animator->ResetTrigger(DownHash);
    animator->SetTrigger(UpHash);
}

void MechAnimationController::Down() {
    if (animator) {
        animator->ResetTrigger(UpHash);
        animator->SetTrigger(DownHash);
    }
    // The delay of 2.8 seconds keeps the animator running so that the sit-down can play before it
    // is switched off.
    Invoke("DisableAnimator", DisableAnimatorDelay);
}

void MechAnimationController::ResetMechPosition() {
    transform().SetRotation(engine::Quaternion::identity());
}

void MechAnimationController::DisableAnimator() {
    if (animator)
        animator->SetEnabled(false);
}

}  // namespace Game::Mech
