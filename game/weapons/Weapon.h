#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "game/weapons/AmmoTypes.h"
#include "game/weapons/WeaponArchetype.h"
#include "game/weapons/WeaponNameList.h"

namespace Game::Weapons {

// Base of every weapon: what the bodies and the weapon controller read of the weapon in hand.
class Weapon : public engine::Behaviour {
public:
    WeaponArchetype Archetype = WeaponArchetype::Ranged;
    // The shared ammunition stock it draws on; also the kind of ammunition it leaves as a pickup.
    AmmoTypes AmmoType = AmmoTypes::None;
    ::WeaponNameList WeaponNameInList = ::WeaponNameList::None;
    // Metres.
    float AttackDistance = 0.0f;
    // Seconds between two attacks.
    float AttackDelay = 0.0f;
    // Shifts the look point, scaled by the look distance.
    engine::Vector2 AimOffset;

    // Less than AttackDelay of game time since the last attack.
    bool IsOnCooldown() const;
    // Starts the cooldown now.
    void MarkAttack();

protected:
    Weapon() = default;
    Weapon(const Weapon&) = default;

    // Far enough back that a new weapon is ready at once.
    float lastAttackTime = -1.0e9f;
};

}  // namespace Game::Weapons
