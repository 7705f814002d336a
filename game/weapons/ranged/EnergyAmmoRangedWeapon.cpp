/*
 * Lets a gun draw its shots from a player's stamina and fall back to the cartridge otherwise. Init
 * decides which by looking for a player in the owner, so it has to run after the owner is set; the
 * count and ChangeAmmo then both follow ownerPlayer and EnergyPerShot.
 */
#include "game/weapons/ranged/EnergyAmmoRangedWeapon.h"

#include "engine/core/Time.h"
#include "game/character/player/Player.h"

namespace Game::Weapons {

using engine::Ref;

void EnergyAmmoRangedWeapon::Init() {
    RangedWeapon::Init();
    const Ref<HitEntity>& owner = WeaponOwner();
    ownerPlayer = owner ? owner.As<Character::CharacterController::Player>()
                        : Ref<Character::CharacterController::Player>();
}

int32_t EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
    // With no cost per shot the stamina would pay for endless shots: the cartridge counts instead.
    if (!ownerPlayer || EnergyPerShot <= 0.0f)
        return ammoInCartridgeCount;
    // Rounds down to whole shots: 25 stamina at 10 per shot gives 2.
    return static_cast<int32_t>(ownerPlayer->stats.stamina.Current / EnergyPerShot);
}

RangedWeapon::RangedAttackState EnergyAmmoRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = engine::Time::time();
    // Checked ahead of the cooldown, so a friend in the way is reported even between shots.
    if (FriendInLineOfFire(true))
        return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown())
        return RangedAttackState::Idle;
    if (IsRecharging)
        return RangedAttackState::Recharge;
    if (IsCartridgeEmpty())
        return RangedAttackState::Idle;
    return RangedAttackState::Shoot;
}

void EnergyAmmoRangedWeapon::ChangeAmmo(int32_t amount) {
    if (amount < 0 && WeaponOwner()) {
        // The first branch ignores the amount; the second adds a negative one, so 12 and -1 leave
        // 11.
        if (ownerPlayer && EnergyPerShot > 0.0f)
            ownerPlayer->stats.stamina.Change(-EnergyPerShot);
        else if (ownerPlayer)
            ammoInCartridgeCount += amount;
    } else {
        SetAmmoInCartridgeCount(AmmoInCartridgeCount() + amount);
    }
    AmmoChangedEvent.Invoke(Ref<Weapon>(this));
}

}  // namespace Game::Weapons
