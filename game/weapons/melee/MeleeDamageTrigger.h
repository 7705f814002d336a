#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class HitEntity;

namespace Game::Weapons {

class MeleeWeapon;

// The damage window of one swing: a trigger volume on the striking hand, foot or blade that hurts each
// body it touches once while it is on, unless the attacker's side counts that body as a friend.
class MeleeDamageTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(MeleeDamageTrigger)

public:
    MeleeDamageTrigger() = default;
    // Designer values only: the owner and the swing's hits belong to the trigger in use.
    MeleeDamageTrigger(const MeleeDamageTrigger& other);

    bool DebugLog = false;
    // Found on the same object when not set.
    engine::Ref<engine::physics::Collider> DamageTrigger;
    // Copied from the weapon.
    float Damage = 0.0f;

    const engine::Ref<HitEntity>& Owner() const { return owner; }
    bool IsOn() const;

    void Init(const engine::Ref<MeleeWeapon>& weapon);
    // Switching on starts a new swing: the bodies it hit before may be hit again.
    void SetAttackStatus(bool status);

    void OnTriggerEnter(engine::physics::Collider& other) override;

private:
    void FindCollider();
    void Touch(engine::physics::Collider& other);

    engine::Ref<HitEntity> owner;
    engine::Ref<MeleeWeapon> parentWeapon;
    std::vector<engine::Ref<HitEntity>> hitedObjectsList;
};

}  // namespace Game::Weapons
