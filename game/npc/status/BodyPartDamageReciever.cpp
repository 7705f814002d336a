/*
 * Passes hits on a body part on to the entity behind it, and resolves a part to that entity for
 * callers.
 */
#include "game/npc/status/BodyPartDamageReciever.h"

namespace Game::Enemy {

using engine::Ref;

Ref<HitEntity> BodyPartDamageReciever::Rerouted(const Ref<HitEntity>& entity) {
    // A part without a RerouteEntity gives null here, not the part itself.
    if (const Ref<BodyPartDamageReciever> part = entity.As<BodyPartDamageReciever>())
        return part->RerouteEntity;
    return entity;
}

void BodyPartDamageReciever::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage,
                                   const engine::Vector3& hitPos, const engine::Vector3& hitVector,
                                   float defenceReduction) {
    if (!RerouteEntity)
        return;
    // With a DamageCounter of 2, a hit of 10 lands as 20, a melee blow as 10.
    const float multiplier = damageType == DamageType::MeleeHit ? 1.0f : DamageCounter;
    RerouteEntity->OnHit(damageType, owner, damage * multiplier, hitPos, hitVector, defenceReduction);
}

}  // namespace Game::Enemy
