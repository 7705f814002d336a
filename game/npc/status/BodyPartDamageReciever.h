#pragma once

#include "engine/core/Ref.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Enemy {

// A body part's collider: every hit on it goes to the body's own status, scaled by the part's multiplier
// (melee blows land plain). The part's own health is never used.
class BodyPartDamageReciever : public HitEntity {
    ENGINE_COMPONENT(BodyPartDamageReciever)

public:
    // The status that really takes the damage.
    engine::Ref<HitEntity> RerouteEntity;
    // Damage multiplier of this part for every damage type but melee.
    float DamageCounter = 1.0f;

    // The entity a touched collider's own `HitEntity` stands for: the body for a part, else the entity itself.
    static engine::Ref<HitEntity> Rerouted(const engine::Ref<HitEntity>& entity);

    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage, const engine::Vector3& hitPos,
               const engine::Vector3& hitVector, float defenceReduction) override;
};

}  // namespace Game::Enemy
