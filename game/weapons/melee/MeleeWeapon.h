#pragma once

#include <cstdint>
#include <vector>

#include "game/character/attack/MeleeAttackState.h"
#include "game/weapons/Weapon.h"

namespace Game::Weapons {

// A weapon that strikes: fists, knives, bats, axes. Each strike is one of its swings, played by the
// animation of its state.
class MeleeWeapon : public Weapon {
    ENGINE_COMPONENT(MeleeWeapon)

public:
    using MeleeAttackState = Character::CharacterController::MeleeAttackState;

    enum class MeleeWeaponType : int32_t {
        Hand = 0,
        Knife = 1,
        DoubleHand = 2,
        BattleAxe = 3,
    };

    // One strike of the weapon's repertoire.
    struct MeleeSwing {
        MeleeAttackState AnimationState = MeleeAttackState::PunchLeft1;
    };

    MeleeWeapon() { Archetype = WeaponArchetype::Melee; }
    MeleeWeapon(const MeleeWeapon&) = default;

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeSwing> Swings;

    // Idle while cooling down, None without swings, else one of the swings chosen at random.
    MeleeAttackState GetMeleeAttackState() const;
};

}  // namespace Game::Weapons
