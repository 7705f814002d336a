/*
 * Turns collider contacts into melee hits. Init works out who is striking, SetAttackStatus opens
 * and closes the damage window by enabling the collider, and each trigger contact passes through
 * Touch, which filters it and deals the blow. Init has to run once the object hangs under its
 * wielder, because the owner is looked up through the parents. The list of bodies already hit is
 * filled by Touch and emptied when the next window opens.
 */
#include "game/weapons/melee/MeleeDamageTrigger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/core/scenes/GameManager.h"
#include "game/npc/status/BodyPartDamageReciever.h"
#include "game/weapons/melee/MeleeWeapon.h"

namespace Game::Weapons {

using engine::Ref;

namespace {

// The body a touched collider stands for: a body part for its body (a blow lands plain), a ragdoll's bone
// for the ragdoll.
Ref<HitEntity> EntityOf(const engine::GameObject& object) {
    Ref<HitEntity> entity = Enemy::BodyPartDamageReciever::Rerouted(object.GetComponentInParent<HitEntity>());
    if (entity) {
        // A bone without a ragdoll status yields null, which Touch treats as nothing to hit.
        if (const Ref<Enemy::RagdollDamageReciever> bone = entity.As<Enemy::RagdollDamageReciever>())
            entity = bone->RdStatus ? Ref<HitEntity>(bone->RdStatus.Get()) : Ref<HitEntity>();
    }
    return entity;
}

}  // namespace

MeleeDamageTrigger::MeleeDamageTrigger(const MeleeDamageTrigger& other)
    : Behaviour(other), DebugLog(other.DebugLog), DamageTrigger(other.DamageTrigger), Damage(other.Damage) {}

void MeleeDamageTrigger::FindCollider() {
    if (!DamageTrigger)
        DamageTrigger = GetComponent<engine::physics::Collider>();
}

bool MeleeDamageTrigger::IsOn() const {
    return DamageTrigger && DamageTrigger->enabled();
}

void MeleeDamageTrigger::Init(const Ref<MeleeWeapon>& weapon) {
    FindCollider();
    owner = EntityOf(gameObject());
    parentWeapon = weapon;
}

void MeleeDamageTrigger::SetAttackStatus(bool status) {
    FindCollider();
    if (DamageTrigger)
        DamageTrigger->SetEnabled(status);
    if (status)
        hitedObjectsList.clear();
}

void MeleeDamageTrigger::OnTriggerEnter(engine::physics::Collider& other) {
    Touch(other);
}

void MeleeDamageTrigger::Touch(engine::physics::Collider& other) {
    // A sensor volume round a body (an NPC's sight, a vehicle's feelers) is not the body: a blow lands
    // only on what is solid.
    if (!IsOn() || other.isTrigger)
        return;
    const Ref<HitEntity> entity = EntityOf(other.gameObject());
    // The owner went through the same EntityOf mapping in Init, so touching one of the striker's
    // own body parts compares equal here and is dropped.
    if (!entity || entity == owner)
        return;
    if (std::find(hitedObjectsList.begin(), hitedObjectsList.end(), entity) != hitedObjectsList.end())
        return;
    if (DebugLog && Managers::GameManager::ShowDebugs)
        engine::Log::Info("Boom");
    // Without an owner there is no side to compare, so the blow goes through. A friendly body is
    // not put on the list, so a later contact checks the relation again.
    if (owner &&
        FactionsManager::Instance().GetRelations(owner->Faction, entity->Faction) == Relations::Friendly)
        return;
    const engine::Vector3 position = transform().position();
    const engine::Vector3 direction =
        (entity->transform().position() + entity->NPCShootVectorOffset() - position).normalized();
    entity->OnHit(::DamageType::MeleeHit, owner, Damage, position, direction, 0.0f);
    if (parentWeapon)
        parentWeapon->PlayHitSound(position);
    // Recorded by body and not by collider: an arm and a chest touched in the same swing count as
    // one hit.
    hitedObjectsList.push_back(entity);
}

}  // namespace Game::Weapons
