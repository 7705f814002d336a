/*
 * Swaps a humanoid NPC's animated body for a pooled ragdoll and tracks that episode in
 * currentRagdoll and currentWakeUper. The ReplaceOnRagdoll overloads end in LieDown, which
 * fetches, poses and throws the ragdoll and switches this object off. It then schedules the
 * ragdoll's return for a dead body, or hands a living one to the wake-up object. Death may find
 * the body standing or already lying, and OnDie tells these cases apart by the two references.
 * ForgetRagdoll clears them when the ragdoll goes back, which makes a new fall possible.
 */
#include "game/npc/status/HumanoidStatusNPC.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Ragdoll.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/ragdoll/RagdollDrowning.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/BaseNPC.h"

namespace Game::Enemy {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::physics::Rigidbody;
using GlobalComponent::PoolEventProcessor;
using GlobalComponent::PoolManager;

int32_t HumanoidStatusNPC::SmallDynamicLayerNumber = -1;
const engine::StaticResetRegistrar HumanoidStatusNPC::s_reset{&HumanoidStatusNPC::ResetStatics};

void HumanoidStatusNPC::ResetStatics() {
    SmallDynamicLayerNumber = -1;
}

HumanoidStatusNPC::HumanoidStatusNPC(const HumanoidStatusNPC& other)
    : BaseStatusNPC(other),
      WaterSensor(other.WaterSensor),
      Ragdollable(other.Ragdollable),
      Ragdoll(other.Ragdoll),
      RagdollDestroyTime(other.RagdollDestroyTime),
      RagdollWakeUper(other.RagdollWakeUper),
      IsTransformer(other.IsTransformer) {}

void HumanoidStatusNPC::Awake() {
    BaseStatusNPC::Awake();
    if (SmallDynamicLayerNumber == -1)
        SmallDynamicLayerNumber = engine::LayerMask::NameToLayer("SmallDynamic");
}

void HumanoidStatusNPC::Init() {
    BaseStatusNPC::Init();
    if (WaterSensor)
        WaterSensor->Init(Ref<HitEntity>(this));
}

// Drops the references without returning the ragdoll, which may still be lying in the world. When
// it goes back later, ForgetRagdoll finds that it is no longer current and does nothing.
void HumanoidStatusNPC::DeInit() {
    BaseStatusNPC::DeInit();
    IsInWater = false;
    currentRagdoll = nullptr;
    currentWakeUper = nullptr;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage,
                              const Vector3& hitPos, const Vector3& hitVector, float defenceReduction) {
    // A dead body is no longer a victim: the damage model ignores the hit, and so do the crimes.
    if (Dead)
        return;
    // Reported before the damage, which may kill the body. A killing hit by the player is thus
    // reported here as an attack and in OnDie as a crime.
    if (owner && owner->Faction == ::Faction::Player)
        FactionsManager::Instance().PlayerAttackHuman(Ref<HitEntity>(this));
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::Drowning(float waterHight, float drowningDamageCounter) {
    IsInWater = true;
    // Before the hit: a body that drowns of it sinks at this level.
    LastWaterHeight = waterHight;
    // A multiplier of 1.5 gives 18 damage. With no owner, drowning raises no alarm and counts as
    // nobody's crime.
    OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, Vector3::zero(),
          Vector3::zero(), 0.0f);
}

void HumanoidStatusNPC::OnDie() {
    if (Dead)
        return;
    if (LastHitOwner && LastHitOwner->Faction == ::Faction::Player)
        FactionsManager::Instance().CommitedACrime();
    // A standing body gets a ragdoll that will not wake. A lying one keeps the ragdoll it has, so
    // no second body appears.
    if (!currentRagdoll) {
        ReplaceOnRagdoll(false);
    } else if (currentWakeUper) {
        // The knocked-down body dies where it lies; its ragdoll goes like that of any dead body.
        const Ref<GameObject> ragdoll = currentRagdoll;
        // The ragdoll was copied to a local first, so it can still be scheduled if currentRagdoll
        // is cleared during this call.
        currentWakeUper->DeInitRagdoll(true, false);
        ScheduleRagdollReturn(ragdoll);
    }
    // Comes last because it gives this object back to the pool, while the steps above still need
    // its pose and references.
    BaseStatusNPC::OnDie();
}

void HumanoidStatusNPC::OnDieEventCaller() {
    if (Dead)
        return;
    // The episode is ending already: it must not be ended a second time from inside its own end.
    const Ref<GameObject> ragdoll = currentRagdoll;
    // With the ragdoll still set and the wake-up reference empty, OnDie takes neither of its
    // ragdoll branches. The return is therefore scheduled below, from the local copy, since
    // currentRagdoll may be cleared by then.
    currentWakeUper = nullptr;
    OnDie();
    ScheduleRagdollReturn(ragdoll);
}

void HumanoidStatusNPC::ScheduleRagdollReturn(const Ref<GameObject>& ragdoll) const {
    if (ragdoll && RagdollDestroyTime > 0.0f)
        PoolManager::Instance().ReturnToPoolWithDelay(ragdoll, RagdollDestroyTime);
}

void HumanoidStatusNPC::OnCollisionSpecific(const engine::physics::Collision* /*col*/) {
    // A dead body already lies as its ragdoll (its death laid it down), even once it is back in its pool.
    if (!Ragdollable || Dead)
        return;
    ReplaceOnRagdoll(true);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
    Ref<GameObject> initedRagdoll;
    ReplaceOnRagdoll(canWakeUp, initedRagdoll);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, const Vector3& forceVector) {
    Ref<GameObject> initedRagdoll;
    ReplaceOnRagdoll(canWakeUp, initedRagdoll);
    // Null means that LieDown refused the fall, so there is nothing to push.
    if (!initedRagdoll)
        return;
    const Ref<Transform> hips = initedRagdoll->transform().Find(HipsPath);
    if (!hips)
        return;
    // This impulse comes on top of the start velocity that LieDown has already set.
    if (const Ref<Rigidbody> body = hips->gameObject().GetComponent<Rigidbody>())
        body->AddForce(forceVector, engine::physics::ForceMode::Impulse);
}

// Health 0 lays the body down as dying, 5 as able to wake. Pass a real float or bool: an int
// literal would be ambiguous between the two overloads.
void HumanoidStatusNPC::ReplaceOnRagdoll(float health, Ref<GameObject>& initedRagdoll) {
    LieDown(health <= 0.0f, initedRagdoll);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, Ref<GameObject>& initedRagdoll) {
    LieDown(!canWakeUp, initedRagdoll);
}

// A dying body may get a ragdoll specific to the last damage type. Knock-downs and transformers
// use the NPC's own template, which is also the fallback.
Ref<GameObject> HumanoidStatusNPC::RagdollTemplate(bool dying) const {
    if (!dying || IsTransformer)
        return Ragdoll;
    const auto* deaths = Game::Character::CharacterController::PlayerDieManager::Instance();
    const Ref<GameObject> specific = deaths ? deaths->GetSpecificRagdoll(LastDamageType) : Ref<GameObject>();
    return specific ? specific : Ragdoll;
}

void HumanoidStatusNPC::LieDown(bool dying, Ref<GameObject>& initedRagdoll) {
    // Cleared first, so a caller can tell a refused fall from a successful one.
    initedRagdoll = nullptr;
    // The NPC's own template is required even when a death-specific ragdoll would be used. The
    // second test keeps one body from having two ragdolls at once.
    if (!Ragdoll || currentRagdoll)
        return;
    auto& pool = PoolManager::Instance();
    // With every ragdoll of the kind lying about, the body does not fall: a living one stays on its feet,
    // a dead one goes without a body left behind. The pool says once that it is at its limit.
    const Ref<GameObject> ragdoll = pool.TryGetFromPool(RagdollTemplate(dying));
    if (!ragdoll)
        return;
    currentRagdoll = ragdoll;
    const Ref<HumanoidStatusNPC> self(this);
    // Registered as soon as the ragdoll is taken, so the references are cleared whichever way it
    // goes back.
    pool.AddBeforeReturnEvent(
        ragdoll, PoolEventProcessor::PoolEvent::Lambda(
                     self, [self](const Ref<GameObject>& returned) { self->ForgetRagdoll(returned); }));

    ragdoll->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    // The cap is written back to LastDamage itself. A last hit of 50 becomes 30 and throws the
    // bodies at 6 times the hit vector; a hit of 10 gives 2 times.
    if (LastDamage > VelocityTreshold)
        LastDamage = VelocityTreshold;
    ragdollStartVelocity = LastHitVector * (LastDamage / VelocityReduction);

    // Switched off while its physics is set up and its parts are moved, so it re-enters the world
    // fully posed.
    ragdoll->SetActive(false);
    if (const Ref<engine::anim::Ragdoll> physics = ragdoll->GetComponent<engine::anim::Ragdoll>())
        physics->SetRagdolled(true);
    std::vector<Ref<Rigidbody>> bodies;
    // Without a model the list stays empty: the ragdoll keeps its template pose at the NPC's
    // position and gets no start velocity.
    if (BaseNPC && BaseNPC->RootModel)
        CopyPose(BaseNPC->RootModel->transform(), ragdoll->transform(), bodies);
    ragdoll->SetActive(true);
    // The bodies take their velocity once they are in the world again.
    for (const Ref<Rigidbody>& body : bodies)
        body->SetVelocity(ragdollStartVelocity);
    ragdoll->transform().SetParent(nullptr);
    initedRagdoll = ragdoll;
    // From here the ragdoll stands in for the NPC, whose own object stays off until something
    // enables it again.
    gameObject().SetActive(false);

    const Ref<Transform> hips = ragdoll->transform().Find(HipsPath);
    if (IsInWater && hips) {
        // Added to a pooled object, so it has to be removed before the return, or the ragdoll's
        // next user would sink as well.
        const Ref<RagdollDrowning> drowning = ragdoll->AddComponent<RagdollDrowning>();
        drowning->Init(hips, LastWaterHeight);
        pool.AddBeforeReturnEvent(ragdoll,
                                  PoolEventProcessor::PoolEvent::Lambda([drowning](const Ref<GameObject>&) {
                                      // The component may already be gone by the time the ragdoll
                                      // goes back.
                                      if (drowning)
                                          engine::Object::Destroy(drowning);
                                  }));
    }
    // A dead body's ragdoll is put on a timer here. A living one is not: its wake-up object
    // decides how the episode ends.
    if (dying) {
        if (hips)
            Game::Enemy::RagdollWakeUper::SetupRagdollMark(Ref<GameObject>(hips->gameObject()), ragdoll);
        ScheduleRagdollReturn(ragdoll);
    } else if (RagdollWakeUper) {
        HandOverToWakeUp(ragdoll);
    }
}

void HumanoidStatusNPC::CopyPose(const Transform& model, Transform& ragdoll,
                                 std::vector<Ref<Rigidbody>>& bodies) const {
    // A parent is placed before its children, because moving it afterwards would shift the
    // children already posed.
    ragdoll.SetPositionAndRotation(model.position(), model.rotation());
    ragdoll.SetLocalScale(model.localScale());
    // Reached for the root and for parts with a counterpart in the model; other parts keep their
    // layer and get no start velocity.
    ragdoll.gameObject().SetLayer(SmallDynamicLayerNumber);
    if (const Ref<Rigidbody> body = ragdoll.gameObject().GetComponent<Rigidbody>())
        bodies.push_back(body);
    for (int i = 0; i < ragdoll.childCount(); ++i) {
        Transform& child = ragdoll.GetChild(i);
        // Matching by name lets the two trees differ in child order. A ragdoll part without a
        // namesake is skipped with everything below it, and among equal names the first wins.
        for (int j = 0; j < model.childCount(); ++j) {
            const Transform& counterpart = model.GetChild(j);
            if (counterpart.name() == child.name()) {
                CopyPose(counterpart, child, bodies);
                break;
            }
        }
    }
}

void HumanoidStatusNPC::HandOverToWakeUp(const Ref<GameObject>& ragdoll) {
    // The search includes inactive children. A wake-up object already under the ragdoll is used
    // again, and a new one is taken from the pool when there is none.
    currentWakeUper = ragdoll->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true);
    if (!currentWakeUper) {
        const Ref<Transform> hips = ragdoll->transform().Find(HipsPath);
        if (!hips) {
            engine::Log::Error("Ragdoll '" + ragdoll->name() + "' has no " + std::string(HipsPath) +
                               " to get up by");
            return;
        }
        const Ref<GameObject> wakeUp = PoolManager::Instance().TryGetFromPool(RagdollWakeUper);
        // With none available the ragdoll simply lies there, still current, and nothing here wakes
        // it.
        if (!wakeUp)
            return;
        // The false drops the old world placement; the two lines after it centre the object on the
        // hips.
        wakeUp->transform().SetParent(hips, false);
        wakeUp->transform().SetLocalPosition(Vector3::zero());
        wakeUp->transform().SetLocalRotation(engine::Quaternion::identity());
        currentWakeUper = wakeUp->GetComponent<Game::Enemy::RagdollWakeUper>();
    }
    // The lying body goes on with the health the NPC has left, say 35 of 100, so a knock-down does
    // not heal it.
    if (currentWakeUper)
        currentWakeUper->Init(Ref<GameObject>(gameObject()), Health.Max, Health.Current, Defence, Faction);
}

void HumanoidStatusNPC::ForgetRagdoll(const Ref<GameObject>& ragdoll) {
    // An earlier ragdoll that goes back late leaves the current one alone.
    if (currentRagdoll != ragdoll)
        return;
    currentRagdoll = nullptr;
    currentWakeUper = nullptr;
}

// Searched anew on each call; null without a current ragdoll, or when it has no part at HipsPath.
Ref<Transform> HumanoidStatusNPC::GetRagdollHips() const {
    return currentRagdoll ? currentRagdoll->transform().Find(HipsPath) : Ref<Transform>();
}

}  // namespace Game::Enemy
