/*
 * Keeps the health of a body while it lies as a ragdoll and passes what happens to it on to the
 * original body through the wake-up component. Init registers the ragdoll and fits receivers to
 * the chosen bones; their hits come back through OnHit, and DeInit undoes this work. A routine
 * watches the bones' speed to tell when the ragdoll may get up, and death or drowning ends the
 * episode.
 */
#include "game/character/ragdoll/RagdollStatus.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/EntityManager.h"

namespace Game::Enemy {

using engine::Ref;
using engine::Vector3;
using engine::physics::ForceMode;
using engine::physics::Rigidbody;

// The root object is stored first because both collecting the bodies and fitting the receivers
// read it. Health, defence and faction are handed in, so the ragdoll goes on with the state it is
// given.
void RagdollStatus::Init(float maxHp, float currentHp, const ::Defence& newDefence,
                         const Ref<engine::GameObject>& rootObject, ::Faction newFaction) {
    mainRootObject = rootObject;
    EntityManager::Instance().RegisterLivingRagdoll(Ref<RagdollStatus>(this));
    wakeUper = gameObject().GetComponent<RagdollWakeUper>();
    Health.Max = maxHp;
    Health.Current = currentHp;
    Defence = newDefence;
    Dead = false;
    KilledByAbillity = ::WeaponNameList::None;
    Faction = newFaction;
    canNotWakeUpSpeed = wakeUper && wakeUper->IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
    if (rigidbodies.empty())
        CollectRigidbodies();
    if (WaterSensor)
        WaterSensor->Init(Ref<HitEntity>(this));
    for (const Ref<Rigidbody>& bone : rigidbodies) {
        if (!bone)
            continue;
        // Bones are chosen by object name: a renamed bone gets no receiver, though it stays in the
        // body list and is still pushed by ApplyForce.
        const std::string& name = bone->gameObject().name();
        if (std::find(SourcedBonesNames.begin(), SourcedBonesNames.end(), name) != SourcedBonesNames.end())
            AddReciever(bone, newFaction);
    }
}

void RagdollStatus::CollectRigidbodies() {
    if (mainRootObject)
        rigidbodies = mainRootObject->GetComponentsInChildren<Rigidbody>(true);
}

void RagdollStatus::AddReciever(const Ref<Rigidbody>& bone, ::Faction newFaction) {
    engine::GameObject& object = bone->gameObject();
    // A receiver already on the bone is reused, so a bone does not end up with two that both
    // report the same collision.
    Ref<RagdollDamageReciever> reciever = object.GetComponent<RagdollDamageReciever>();
    if (!reciever)
        reciever = object.AddComponent<RagdollDamageReciever>();
    damageRecievers.push_back(reciever);
    reciever->RdStatus = Ref<RagdollStatus>(this);
    reciever->Faction = newFaction;
    reciever->SetNPCShootVectorOffset(Vector3::zero());
    reciever->rootParent = Ref<engine::Transform>(mainRootObject->transform());
    reciever->DamageMultiplier = object.name() == HeadName ? HeadDamageMultiplier : DefaultDamageMultiplier;
    if (!BoneSource)
        return;
    // With every marker out (many bodies lying at once) the bone goes without one: the body still falls
    // and takes its hits, and the pool says once that it is at its limit.
    const Ref<engine::GameObject> sensor = GlobalComponent::PoolManager::Instance().TryGetFromPool(BoneSource);
    if (!sensor)
        return;
    sensor->transform().SetParent(Ref<engine::Transform>(object.transform()), false);
    sensor->transform().SetLocalPosition(Vector3::zero());
    sensor->transform().SetLocalRotation(engine::Quaternion::identity());
    reciever->RecieverSensor = sensor;
}

void RagdollStatus::CheckWakeUpAbility() {
    if (!gameObject().activeInHierarchy())
        return;
    // The earlier check is stopped first, so repeated calls restart the initial wait and leave
    // only one check running.
    StopRoutine(wakeUpCheck);
    wakeUpCheck = StartRoutine(WakeUpCheck());
}

// Waits once, then tests the bones periodically until none is faster than the limit. This routine
// uses the wake-up component without a null test, so the ragdoll must have one before the check is
// started.
engine::Routine RagdollStatus::WakeUpCheck() {
    co_await engine::WaitForSeconds(BeginCheckWakeUpAbilityTime);
    while (true) {
        bool canWakeUp = true;
        for (const Ref<RagdollDamageReciever>& reciever : damageRecievers) {
            if (reciever && reciever->Magnitude() > canNotWakeUpSpeed) {
                canWakeUp = false;
                break;
            }
        }
        if (canWakeUp) {
            wakeUper->SetRagdollWakeUpStatus(true);
            co_return;
        }
        wakeUper->TryWakeup();
        co_await engine::WaitForSeconds(CheckWakeUpAbilityPeriod);
    }
}

void RagdollStatus::ApplyForce(const Ref<Rigidbody>& appliedBodyPart, const Vector3& force) {
    if (rigidbodies.empty())
        CollectRigidbodies();
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (!body)
            continue;
        // Velocity changes ignore mass, so the whole skeleton gains the same speed and keeps
        // together, with the struck bone alone getting its extra factor.
        const float factor = body == appliedBodyPart ? ToSpecificBodyForceCounter : 1.0f;
        body->AddForce(force * factor, ForceMode::VelocityChange);
    }
}

void RagdollStatus::DeInit() {
    for (const Ref<RagdollDamageReciever>& reciever : damageRecievers) {
        if (!reciever)
            continue;
        // The receiver holds the reference to its pooled sensor, so it must give the sensor back
        // before it is destroyed.
        reciever->DeInit();
        engine::Object::Destroy(reciever);
    }
    damageRecievers.clear();
    // An empty list makes the next Init collect the bodies afresh.
    rigidbodies.clear();
    EntityManager::Instance().UnregisterRagdoll(Ref<RagdollStatus>(this));
}

void RagdollStatus::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage,
                          const Vector3& hitPos, const Vector3& hitVector, float defenceReduction) {
    // The body and its stand-in lose the same health: what the hit took after defence.
    const float before = Health.Current;
    // A death through the ragdoll is credited to the ability that struck it.
    if (wakeUper) {
        if (const Ref<HitEntity> body = wakeUper->OriginHitEntity())
            body->KilledByAbillity = KilledByAbillity;
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // The difference is taken around the base call: health falling from 50 to 42 reports 8,
    // whatever the raw damage was.
    if (wakeUper)
        wakeUper->OnHealthChange(before - Health.Current);
}

// Dead is set before anything else, so a Drowning call made after this stops at its own test. The
// wake-up check ends too, so a dead ragdoll is not declared fit to rise. The original body then
// dies, credited to the last hit's owner.
void RagdollStatus::OnDie() {
    Dead = true;
    StopRoutine(wakeUpCheck);
    if (!wakeUper)
        return;
    if (const Ref<HitEntity> body = wakeUper->OriginHitEntity()) {
        body->KilledByAbillity = KilledByAbillity;
        body->Die(LastHitOwner);
    }
    // The player's own death handling ends the player's episode.
    if (!wakeUper->IsCurrentPlayer())
        wakeUper->DeInitRagdoll(true, true);
}

// The wake-up component hears of the water even when the ragdoll is already dead; the death and
// the stopping of the bones happen only for a living one.
void RagdollStatus::Drowning(float waterDepth, float /*drowningDamageCounter*/) {
    if (wakeUper)
        wakeUper->Drowning(waterDepth);
    if (Dead)
        return;
    OnDie();
    if (!mainRootObject)
        return;
    for (const Ref<Rigidbody>& body : mainRootObject->GetComponentsInChildren<Rigidbody>(true))
        body->SetVelocity(Vector3::zero());
}

}  // namespace Game::Enemy

namespace Game::Enemy {

// Does nothing on an inactive object; otherwise the episode ends after the delay, without going
// through OnDie.
void RagdollStatus::EndAsDeadAfter(float seconds) {
    if (gameObject().activeInHierarchy())
        StartRoutine(EndAsDead(seconds));
}

engine::Routine RagdollStatus::EndAsDead(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (wakeUper)
        wakeUper->DeInitRagdoll(true, true);
}

}  // namespace Game::Enemy
