/*
 * Carries a knocked-down body through three states. Init leaves it in Ragdolled with the animator
 * off; SetRagdollWakeUpStatus(true) records the pose and moves to BlendToAnim, where LateUpdate
 * eases the bones from that pose into the animation. When the blend runs out the state becomes
 * Animated, and a delayed routine calls DeInitRagdoll, which restores the body and returns this
 * object to the pool. A new knock during Animated cancels that routine and goes back to Ragdolled.
 */
#include "game/character/ragdoll/RagdollWakeUper.h"

#include <algorithm>

#include "engine/anim/Ragdoll.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollDrowning.h"
#include "game/character/ragdoll/RagdollMark.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Enemy {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::anim::HumanBodyBones;
using GlobalComponent::PoolManager;

namespace {

constexpr const char* kGetUpFromBack = "GetUpFromBack";
constexpr const char* kGetUpFromChest = "GetUpFromChest";
constexpr const char* kUntweakable = "Untweakable";

// Parents are listed before their children, an order Blend relies on. A transform tagged
// Untweakable is left out, but the walk still goes on into its children.
void CollectParts(Transform& transform, std::vector<RagdollWakeUper::BodyPart>& parts) {
    if (!transform.gameObject().CompareTag(kUntweakable))
        parts.push_back({Ref<Transform>(transform), {}, Quaternion::identity()});
    for (int i = 0; i < transform.childCount(); ++i)
        CollectParts(transform.GetChild(i), parts);
}

}  // namespace

bool RagdollWakeUper::IsCurrentPlayer() const {
    return mainHitEntity && mainHitEntity == Character::PlayerInteractionsManager::CurrentPlayer();
}

Ref<Transform> RagdollWakeUper::Bone(HumanBodyBones role) const {
    return anim ? anim->GetBoneTransform(role) : Ref<Transform>();
}

void RagdollWakeUper::SetPhysicsRagdolled(bool ragdolled) const {
    if (!rootTransform)
        return;
    if (const auto physics = rootTransform->gameObject().GetComponent<engine::anim::Ragdoll>())
        physics->SetRagdolled(ragdolled);
}

void RagdollWakeUper::Init(const Ref<GameObject>& rootObject, float maxHp, float currentHp,
                           const ::Defence& newDefence, ::Faction newFaction) {
    anim = gameObject().GetComponentInParent<engine::anim::Animator>(true);
    if (anim) {
        anim->SetRuntimeAnimatorController(WakeUpAnimController);
        anim->Rebind();
        // The bones are left to physics while the body lies; an enabled animator would write its
        // own pose over them.
        anim->SetEnabled(false);
        rootTransform = Ref<Transform>(anim->transform());
    } else {
        rootTransform = Ref<Transform>(transform().root());
    }
    mainObject = rootObject;
    mainHitEntity = rootObject ? rootObject->GetComponent<HitEntity>() : Ref<HitEntity>();
    mainHuman = mainHitEntity ? mainHitEntity.As<Character::CharacterController::Human>()
                              : Ref<Character::CharacterController::Human>();
    ragDollDestroyTime = mainHuman ? mainHuman->DestroyTime : 0.0f;
    CurrentState = RagdollState::Ragdolled;
    rdStatus = gameObject().GetComponent<RagdollStatus>();
    if (rdStatus) {
        rdStatus->Init(maxHp, currentHp, newDefence, Ref<GameObject>(rootTransform->gameObject()),
                       newFaction);
        rdStatus->CheckWakeUpAbility();
    }
    knockdownTime = engine::Time::time();
    // This pooled object serves one episode after another, so the parts of the previous ragdoll
    // must go before the new ones are listed.
    bodyParts.clear();
    CollectParts(*rootTransform, bodyParts);
}

// Does nothing until more than ForceWakeupTime has passed since knockdownTime: a body that fell at
// 20 s is first helped after 30 s. The time is not reset here, so later calls push and hit again.
void RagdollWakeUper::TryWakeup() {
    if (!IsPlayer() || BodyIsDead() || engine::Time::time() <= knockdownTime + ForceWakeupTime)
        return;
    const Vector3 centre = transform().position();
    const int bigDynamic = engine::LayerMask::NameToLayer("BigDynamic");
    // A negative index means the layer does not exist, and shifting by it would be undefined.
    if (bigDynamic >= 0) {
        for (const auto& collider :
             engine::physics::Physics::OverlapSphere(centre, PushRigidbodiesRadius, 1 << bigDynamic)) {
            if (const auto body = collider->gameObject().GetComponentInParent<engine::physics::Rigidbody>())
                body->AddExplosionForce(PushForce, centre, PushRigidbodiesRadius);
        }
    }
    if (rdStatus)
        rdStatus->OnHit(DamageType::Instant, nullptr, PeriodicDamage, centre, Vector3::zero(), 0.0f);
}

bool RagdollWakeUper::BodyIsDead() const {
    return (rdStatus && rdStatus->IsDead()) || (mainHitEntity && mainHitEntity->IsDead());
}

void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
    if (wakeUp) {
        // A body killed while it lies stays down: its death handling ends the episode.
        if (CurrentState != RagdollState::Ragdolled || BodyIsDead())
            return;
        rdEndTime = engine::Time::time();
        // World poses are recorded before physics is switched off and the animator on, since the
        // animation overwrites the bones from then on.
        for (BodyPart& part : bodyParts) {
            if (!part.Transform)
                continue;
            part.StoredRotation = part.Transform->rotation();
            part.StoredPosition = part.Transform->position();
        }
        const Ref<Transform> leftToes = Bone(HumanBodyBones::LeftToes);
        const Ref<Transform> rightToes = Bone(HumanBodyBones::RightToes);
        const Ref<Transform> head = Bone(HumanBodyBones::Head);
        const Ref<Transform> hips = Bone(HumanBodyBones::Hips);
        if (leftToes && rightToes)
            rdFeetPosition = (leftToes->position() + rightToes->position()) * 0.5f;
        if (head)
            rdHeadPosition = head->position();
        if (hips)
            rdHipPosition = hips->position();
        // The bones stop being thrown about and follow the animation again.
        SetPhysicsRagdolled(false);
        if (anim)
            anim->SetEnabled(true);
        CurrentState = RagdollState::BlendToAnim;
        // With the hips' forward axis pointing above the horizon the body lies on its back;
        // missing hips count as lying on the chest. The same answer picks both the animation and
        // the time waited for it.
        const bool onBack = hips && hips->forward().y > 0.0f;
        currentReplaceTime = onBack ? WakeUpFromBackAnimationLength : WakeUpFromChestAnimLength;
        if (anim)
            anim->SetBool(onBack ? kGetUpFromBack : kGetUpFromChest, true);
        knockdownTime = engine::Time::time();
        return;
    }
    if (CurrentState != RagdollState::Animated)
        return;
    // Cancels the pending ReplaceOnNpcWithDelay, which would otherwise end the episode and stand
    // the body up while the ragdoll lies again.
    StopAllRoutines();
    if (rdStatus)
        rdStatus->CheckWakeUpAbility();
    if (anim)
        anim->SetEnabled(false);
    SetPhysicsRagdolled(true);
    CurrentState = RagdollState::Ragdolled;
}

void RagdollWakeUper::LateUpdate() {
    if (CurrentState != RagdollState::BlendToAnim || !rootTransform)
        return;
    const float now = engine::Time::time();
    if (now <= rdEndTime + getUpTransTime)
        PlaceRoot();
    // 1 is the recorded pose, 0 the pure animation. With BlendTime 0.5 the weight stays 1 until
    // 0.05 s after rdEndTime, is 0.5 at 0.30 s and reaches 0 at 0.55 s. The clamp gives an exact
    // 0, so the comparison below can be exact too.
    const float weight = engine::Mathf::Clamp01(1.0f - (now - rdEndTime - getUpTransTime) / BlendTime);
    Blend(weight);
    if (weight != 0.0f)
        return;
    const Vector3 angles = rootTransform->eulerAngles();
    // Tilt is dropped and only the heading kept, because DeInitRagdoll copies this rotation to the
    // body.
    rootTransform->SetEulerAngles({0.0f, angles.y, 0.0f});
    if (anim) {
        anim->SetBool(kGetUpFromBack, false);
        anim->SetBool(kGetUpFromChest, false);
    }
    // Leaving BlendToAnim means the routine is started once per get-up. Its wait counts from the
    // end of the blend, not from the start of getting up.
    CurrentState = RagdollState::Animated;
    StartRoutine(ReplaceOnNpcWithDelay(currentReplaceTime));
}

// The ray starts 0.2 above the point so that ground slightly above it is still found, and the
// highest hit outside the ragdoll wins. For a point at height 2.9 the ray starts at 3.1; hits at
// 1.2 and 3.0 give 3.0.
float RagdollWakeUper::GroundHeightBelow(const Vector3& point) const {
    bool found = false;
    float height = 0.0f;
    const Vector3 origin(point.x, point.y + 0.2f, point.z);
    for (const auto& hit : engine::physics::Physics::RaycastAll(
             origin, Vector3::down(), engine::physics::Physics::kInfinity, RayLayerMask,
             engine::physics::QueryTriggerInteraction::Ignore)) {
        if (hit.transform->IsChildOf(*rootTransform))
            continue;
        height = found ? std::max(height, hit.point.y) : hit.point.y;
        found = true;
    }
    // With no ground below, the body stays at the height it lies at rather than dropping out of the world.
    return found ? height : point.y;
}

void RagdollWakeUper::PlaceRoot() {
    const Ref<Transform> hips = Bone(HumanBodyBones::Hips);
    if (!hips)
        return;
    // Shifts the root by the gap between the recorded hips and the animated ones: with the root at
    // x 4, recorded hips at 5 and animated hips at 4.3, it goes to 4.7. The height comes from the
    // ground instead.
    const Vector3 p = rootTransform->position() + (rdHipPosition - hips->position());
    rootTransform->SetPosition({p.x, GroundHeightBelow(p), p.z});

    const Ref<Transform> head = Bone(HumanBodyBones::Head);
    const Ref<Transform> leftFoot = Bone(HumanBodyBones::LeftFoot);
    const Ref<Transform> rightFoot = Bone(HumanBodyBones::RightFoot);
    if (!head || !leftFoot || !rightFoot)
        return;
    // Both feet-to-head directions are flattened, so turning one onto the other is meant to change
    // the heading and not the tilt.
    Vector3 ragdollDirection = rdHeadPosition - rdFeetPosition;
    ragdollDirection.y = 0.0f;
    Vector3 animatedDirection = head->position() - (leftFoot->position() + rightFoot->position()) * 0.5f;
    animatedDirection.y = 0.0f;
    rootTransform->SetRotation(
        rootTransform->rotation() *
        Quaternion::FromToRotation(animatedDirection.normalized(), ragdollDirection.normalized()));
}

void RagdollWakeUper::Blend(float weight) {
    const Ref<Transform> hips = Bone(HumanBodyBones::Hips);
    // Mixes into the pose the animator has written for this frame, so the result does not build up
    // from frame to frame. With parents first, a child's world rotation is not disturbed by its
    // parent turning later.
    for (const BodyPart& part : bodyParts) {
        if (!part.Transform || part.Transform == rootTransform)
            continue;
        // Only the hips are also moved; the other parts just turn, which keeps the bone lengths.
        if (part.Transform == hips)
            part.Transform->SetPosition(
                Vector3::Lerp(part.Transform->position(), part.StoredPosition, weight));
        part.Transform->SetRotation(
            Quaternion::Slerp(part.Transform->rotation(), part.StoredRotation, weight));
    }
}

engine::Routine RagdollWakeUper::ReplaceOnNpcWithDelay(float time) {
    co_await engine::WaitForSeconds(time);
    DeInitRagdoll(false, true);
}

void RagdollWakeUper::OnHealthChange(float amount) {
    // The current player's body loses the same health right away. For any other body, a hit while
    // it plays its get-up knocks it down again.
    if (IsCurrentPlayer())
        mainHitEntity->Health.Change(-amount);
    else
        SetRagdollWakeUpStatus(false);
}

void RagdollWakeUper::Drowning(float waterDepth) {
    // Only NPC ragdolls float; a humanoid body drowns through its status.
    if (mainHuman || !mainHitEntity)
        return;
    const Ref<Transform> hips = Bone(HumanBodyBones::Hips);
    SetRagdollWakeUpStatus(false);
    if (!hips)
        return;
    Ref<RagdollDrowning> drowning = hips->gameObject().GetComponent<RagdollDrowning>();
    if (!drowning)
        drowning = hips->gameObject().AddComponent<RagdollDrowning>();
    // The component sits on the ragdoll's hips and not on this object, so it has to be removed
    // when this object returns to the pool or it would stay behind on the ragdoll.
    PoolManager::Instance().AddBeforeReturnEvent(
        Ref<GameObject>(gameObject()),
        GlobalComponent::PoolEventProcessor::PoolEvent::Lambda([drowning](const Ref<GameObject>&) {
            if (drowning)
                engine::Object::Destroy(drowning);
        }));
    drowning->Init(hips, waterDepth);
}

void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent) {
    // mainObject doubles as the mark of a running episode: it is cleared below, so a second call
    // does nothing.
    if (!mainObject)
        return;
    const Ref<GameObject> body = mainObject;
    const Ref<Transform> hips = Bone(HumanBodyBones::Hips);
    // Physics can carry the bones away from the root, so a dead body goes to where the hips lie. A
    // living one takes the root, which PlaceRoot has set under the rising body.
    const Vector3 place = mainObjectDead && hips ? hips->position() : rootTransform->position();
    body->transform().SetPositionAndRotation(place, rootTransform->rotation());
    if (anim) {
        anim->SetRuntimeAnimatorController(nullptr);
        anim->SetEnabled(false);
    }
    if (rdStatus)
        rdStatus->DeInit();
    const Ref<GameObject> ragdollRoot(rootTransform->gameObject());
    if (mainObjectDead) {
        if (callOnDieEvent && mainHitEntity)
            mainHitEntity->OnDieEventCaller();
        if (ragDollDestroyTime > 0.0f) {
            if (mainHuman && IsCurrentPlayer())
                mainHuman->DestroyRagdollTime = engine::Time::time() + ragDollDestroyTime;
            else
                PoolManager::Instance().ReturnToPoolWithDelay(ragdollRoot, ragDollDestroyTime);
        }
    } else {
        // Copied after rdStatus->DeInit, which therefore has to leave Health as it was.
        if (mainHitEntity && rdStatus)
            mainHitEntity->Health.Current = rdStatus->Health.Current;
        if (mainHuman) {
            mainHuman->ClearCurrentRagdoll();
            if (IsCurrentPlayer())
                ReturnPlayerControl(*body);
            mainHuman->CheckReloadOnWakeUp();
        } else {
            PoolManager::Instance().ReturnToPool(ragdollRoot);
        }
        body->SetActive(true);
    }
    mainObject = nullptr;
    const Ref<GameObject> hanger(transform().parent() ? Ref<GameObject>(transform().parent()->gameObject())
                                                      : Ref<GameObject>());
    if (hanger)
        SetupRagdollMark(hanger, ragdollRoot);
    PoolManager::Instance().ReturnToPool(Ref<GameObject>(gameObject()));
}

// The camera, the body's heading, its input and its wall contact go back to a standing player's.
void RagdollWakeUper::ReturnPlayerControl(GameObject& body) const {
    auto& camera = Character::CameraManager::Instance();
    if (camera.GetCurrentCameraMode() != camera.ActivateModeOnStart)
        camera.ResetCameraMode();
    camera.SetCameraTarget(Ref<Transform>(body.transform()));
    // Asked for again, since the reset above can change the current mode.
    if (const auto mode = camera.GetCurrentCameraMode())
        mode->SetCameraConfigMode("Default");
    if (const auto player = mainHitEntity.As<Character::CharacterController::Player>()) {
        player->ResetRotation();
        player->SetEnabled(true);
    }
    if (auto* players = Character::CharacterController::PlayerManager::Current();
        players != nullptr && players->AnimationController)
        players->AnimationController->ResetCollisionNormal();
}

void RagdollWakeUper::SetupRagdollMark(const Ref<GameObject>& objectForAttaching,
                                       const Ref<GameObject>& poolTrigger) {
    if (!objectForAttaching || objectForAttaching->GetComponent<RagdollMark>())
        return;
    const Ref<RagdollMark> mark = objectForAttaching->AddComponent<RagdollMark>();
    // The mark is tied to poolTrigger and goes when that object returns to the pool; the reference
    // is tested because the mark may be gone by then.
    PoolManager::Instance().AddBeforeReturnEvent(
        poolTrigger, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda([mark](const Ref<GameObject>&) {
            if (mark)
                engine::Object::Destroy(mark);
        }));
}

}  // namespace Game::Enemy
