#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/character/attack/RangedAttackState.h"
#include "game/weapons/RangedWeaponType.h"
#include "game/weapons/Weapon.h"

namespace Game::Weapons {

// A weapon that shoots from a cartridge and reloads it from its own stock.
class RangedWeapon : public Weapon {
    ENGINE_COMPONENT(RangedWeapon)

public:
    using RangedAttackState = Character::CharacterController::RangedAttackState;

    RangedWeapon() { Archetype = WeaponArchetype::Ranged; }
    RangedWeapon(const RangedWeapon&) = default;

    Weapons::RangedWeaponType RangedWeaponType = Weapons::RangedWeaponType::Pistol;
    // True while a reload runs.
    bool IsRecharging = false;
    bool IsFiniteAmmo = true;
    // The weapon's own stock.
    int32_t AmmoOutOfCartridgeCount = 0;
    // Shots loaded.
    int32_t ammoInCartridgeCount = 0;
    int32_t AmmoCartridgeCapacity = 10;
    // Seconds a reload takes.
    float RechargeDelay = 1.0f;

    // Idle while cooling down, Recharge while reloading, Shoot with a shot loaded; with an empty cartridge
    // it starts a reload when there is stock to reload from.
    virtual RangedAttackState GetRangedAttackState();
    // The loaded ammunition.
    virtual int32_t AmmoCount() const { return ammoInCartridgeCount; }

    // Marks the weapon reloading at once, then finishes the reload after RechargeDelay.
    engine::Routine Recharge();
    // Moves what the stock holds, up to the cartridge's room, into the cartridge; an endless weapon fills it.
    void RechargeFinish();

private:
    bool CanRecharge() const;
};

}  // namespace Game::Weapons
