/*
 * Applies hits to a body: OnHit takes what the defence leaves of the damage from the health the
 * body uses, and runs OnDie in the same call once that health is used up. Die is itself a hit, so
 * scripted kills and weapon hits share one path. HealthStat decides whether the body's own stat or
 * a holder's is lowered. The Dead flag turns away further hits, pickups and second deaths until
 * Initialization or Resurrect clears it.
 */
#include "game/character/damage/HitEntity.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/modes/events/GameEventManager.h"
#include "game/modes/GameplayFlowManager.h"
#include "game/npc/EntityManager.h"
#include "game/weapons/BloodHitEffect.h"
#include "game/weapons/SparksHitEffect.h"

using engine::Ref;
using engine::Vector3;

namespace {

// Room for every damage type and a few spare.
constexpr int32_t kDefenceCapacity = 10;

// A reduction no defence value exceeds: a scripted kill goes through whole.
constexpr float kDefenceIgnored = std::numeric_limits<float>::infinity();

// The null test keeps a hit without an owner from matching when there is no player either.
bool IsCurrentPlayer(const Ref<HitEntity>& body) {
    return body && body == Game::Character::PlayerInteractionsManager::Instance().Player();
}

}  // namespace

Vector3 HitEntity::NPCShootVectorOffset() const {
    const engine::Transform& body = transform();
    return body.right() * NpcShootVectorOffset.x + body.up() * NpcShootVectorOffset.y +
           body.forward() * NpcShootVectorOffset.z;
}

void HitEntity::Awake() {
    Defence.Init(kDefenceCapacity);
}

void HitEntity::Initialization(bool setUpHealth) {
    Dead = false;
    // A pooled body starts its next life without the last one's killer.
    KilledByAbillity = ::WeaponNameList::None;
    // Whoever wants to hear of this life's death has to subscribe after this call.
    DiedEvent.Clear();
    if (setUpHealth)
        HealthStat().Setup();
    EntityManager::Instance().Register(Self());
    LastDamageType = DamageType::Instant;
}

void HitEntity::ShareHealth(const Ref<HitEntity>& holder) {
    // HealthStat reads the holder's Health directly, so sharing goes one level deep: a holder that
    // shares in turn is not followed further.
    healthHolder = holder.Get() == this ? Ref<HitEntity>() : holder;
}

void HitEntity::OwnHealth(const Game::Character::Stats::CharacterStat& fresh) {
    healthHolder = nullptr;
    Health = fresh;
}

void HitEntity::Drowning(float /*waterHeight*/, float /*drowningDamageCounter*/) {}

void HitEntity::Resurrect() {
    if (!Dead)
        return;
    Health.Setup();
    Dead = false;
    EntityManager::Instance().Register(Self());
    ResurrectedEvent.Invoke();
}

void HitEntity::Die() {
    Die(nullptr);
}

void HitEntity::Die(const Ref<HitEntity>& lastHitOwner) {
    // At 80 health this is a hit of 160. No defence is greater than infinity, so nothing is taken
    // off it. An Immortal body still survives, because OnHit leaves its health alone.
    OnHit(DamageType::Instant, lastHitOwner, 2.0f * HealthStat().Current, Vector3::zero(), Vector3::zero(),
          kDefenceIgnored);
}

void HitEntity::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage, const Vector3& hitPos,
                      const Vector3& hitVector, float defenceReduction) {
    if (Dead)
        return;
    const float defence = Defence.GetValue(damageType);
    LastHitVector = hitVector;
    // Stored before the health changes, because OnDie passes it on as the killer.
    LastHitOwner = owner;
    // A reduction eats into the defence but never turns it negative; a defence above 1 (raised limits)
    // takes the whole hit away but never turns it into healing.
    const float effective = defence > defenceReduction ? std::min(defence - defenceReduction, 1.0f) : 0.0f;
    // A defence of 0.5 against a reduction of 0.2 leaves 0.3, so a hit of 100 lands as 70.
    damage -= effective * damage;
    LastDamage = damage;
    LastDamageType = damageType;
    if (!Immortal) {
        HealthStat().Change(-damage);
        OnHitEvent.Invoke(owner);
        if (HealthStat().Current <= 0.0f)
            OnDie();
        DamageEvent.Invoke(damage, owner);
    }
    SpecifficEffect(hitPos);
    // The match is told the damage after defence, even when an Immortal body lost no health.
    if (GameplayFlowManager* match = GameplayFlowManager::Instance(); match && IsCurrentPlayer(owner))
        match->PlayerHitEnemy(damage);
}

void HitEntity::SpecifficEffect(const Vector3& hitPos) {
    // A scene without the emitter of the kind shows nothing rather than failing the hit.
    switch (HitEffect) {
        case HitEffectType::Blood:
            if (auto* blood = Game::Character::Extras::BloodHitEffect::Instance())
                blood->Emit(hitPos);
            break;
        case HitEffectType::Sparks:
            if (auto* sparks = Game::Character::Extras::SparksHitEffect::Instance())
                sparks->Emit(hitPos);
            break;
    }
}

bool HitEntity::OnHealthPickUp(float hp) {
    if (Dead || HealthStat().Current >= HealthStat().Max)
        return false;
    HealthStat().Change(hp);
    return true;
}

void HitEntity::OnDieEventCaller() {
    OnDie();
}

void HitEntity::OnDie() {
    if (Dead)
        return;
    // Set before anyone is notified, so a handler that hits or kills this body again is turned
    // away by the Dead checks.
    Dead = true;
    const Ref<HitEntity> self = Self();
    EntityManager::Instance().OnDeath(self);
    DiedEvent.Invoke();
    Game::GlobalComponent::Qwest::GameEventManager::Instance().Event.NpcKilledEvent(
        transform().position(), Faction, self, LastHitOwner);
}
