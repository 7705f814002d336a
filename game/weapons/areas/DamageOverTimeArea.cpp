/*
 * Keeps a list of the bodies inside a growing area and hits each of them once per tick. Activation
 * fills the list from the colliders the base area has found, and trigger messages then add and
 * remove bodies. FixedUpdate lets the base classes handle expiry and growth first, then runs the
 * tick when it is due.
 */
#include "game/weapons/areas/DamageOverTimeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/character/damage/HitEntity.h"
#include "game/npc/status/BodyPartDamageReciever.h"

using engine::Ref;

DamageOverTimeArea::DamageOverTimeArea(const DamageOverTimeArea& other)
    : EffectGrowingArea(other),
      DebugLog_DoTArea(other.DebugLog_DoTArea),
      TicPeriod(other.TicPeriod),
      DamagePerTic(other.DamagePerTic),
      DamageType(other.DamageType),
      ignoreHitEntities(other.ignoreHitEntities) {}

void DamageOverTimeArea::Activate() {
    EffectGrowingArea::Activate();
    // Must follow the base call, which fills affectedColliders. On an area that is already active
    // this adds no duplicates, since listed bodies are skipped.
    UpdateAffectedHitEntities();
}

void DamageOverTimeArea::Deactivate() {
    EffectArea::Deactivate();
    // A pooled area must not carry its bodies over into its next use.
    affectedHitEntities.clear();
}

void DamageOverTimeArea::UpdateAffectedHitEntities() {
    for (const auto& collider : affectedColliders) {
        if (collider)
            UpdateAffectedHitEntities(collider->GetComponent<HitEntity>(), false);
    }
}

void DamageOverTimeArea::UpdateAffectedHitEntities(const std::vector<Ref<HitEntity>>& entities, bool remove) {
    for (const auto& entity : entities)
        UpdateAffectedHitEntities(entity, remove);
}

void DamageOverTimeArea::UpdateAffectedHitEntities(const Ref<HitEntity>& part, bool remove) {
    // A body part stands for its body, listed once.
    const Ref<HitEntity> entity = Game::Enemy::BodyPartDamageReciever::Rerouted(part);
    if (!entity)
        return;
    // Compares the body, not the part, so a body entering with several parts still takes one hit
    // per tick.
    const auto found = std::find(affectedHitEntities.begin(), affectedHitEntities.end(), entity);
    if (remove) {
        if (found != affectedHitEntities.end())
            affectedHitEntities.erase(found);
        return;
    }
    if (found != affectedHitEntities.end() ||
        std::find(ignoreHitEntities.begin(), ignoreHitEntities.end(), entity) != ignoreHitEntities.end())
        return;
    affectedHitEntities.push_back(entity);
}

void DamageOverTimeArea::OnTriggerEnter(engine::physics::Collider& other) {
    EffectArea::OnTriggerEnter(other);
    UpdateAffectedHitEntities(other.GetComponent<HitEntity>(), false);
}

void DamageOverTimeArea::OnTriggerExit(engine::physics::Collider& other) {
    EffectArea::OnTriggerExit(other);
    UpdateAffectedHitEntities(other.GetComponent<HitEntity>(), true);
}

void DamageOverTimeArea::FixedUpdate() {
    EffectGrowingArea::FixedUpdate();
    const float now = engine::Time::time();
    // The clock also runs while nobody is inside: with a period of 1 and a tick at 5.0, a body
    // entering at 5.3 is first hit at about 6.0, not on entry.
    if (now - lastTicTime < TicPeriod)
        return;
    HitThemAll();
    lastTicTime = now;
}

void DamageOverTimeArea::HitThemAll() {
    if (affectedHitEntities.empty())
        return;
    // A hit may kill, disable or move a body and so change the list: the tick works on a copy.
    const std::vector<Ref<HitEntity>> targets = affectedHitEntities;
    for (const auto& entity : targets) {
        // A disabled body is passed over but stays listed, so it can be hit again once it is
        // enabled. The check is made per target because an earlier hit in this loop may have
        // changed a later one.
        if (!entity || !entity->isActiveAndEnabled())
            continue;
        // At the body, so that its blood shows where it stands.
        entity->OnHit(DamageType, areaInitiator, DamagePerTic, entity->transform().position(),
                      engine::Vector3::zero(), 0.0f);
    }
    // Done after the loop, on the live list, so that bodies killed by this tick leave it too.
    std::erase_if(affectedHitEntities, [](const Ref<HitEntity>& entity) { return entity && entity->IsDead(); });
}
