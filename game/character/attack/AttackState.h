#pragma once

#include "game/character/attack/MeleeAttackState.h"
#include "game/character/attack/RangedAttackState.h"
#include "game/weapons/RangedWeaponType.h"
#include "game/weapons/melee/MeleeWeapon.h"

namespace Game::Character::CharacterController {

// What a body's attack is doing in this physics step; refilled by Human::UpdateAttackState and read by
// the animation controller.
struct AttackState {
    // Every field reads zero until the record is first filled.
    CharacterController::MeleeAttackState MeleeAttackState{};
    CharacterController::RangedAttackState RangedAttackState{};
    Weapons::RangedWeaponType RangedWeaponType{};
    Weapons::MeleeWeapon::MeleeWeaponType MeleeWeaponType{};
    // The body holds its weapon up.
    bool Aim = false;
    // The attack may be carried out now.
    bool CanAttack = false;
};

}  // namespace Game::Character::CharacterController
