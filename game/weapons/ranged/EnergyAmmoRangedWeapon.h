#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Weapons {

// A gun that a player body fires with its stamina: its shots are the stamina divided by EnergyPerShot,
// each shot spends EnergyPerShot, and it never reloads by itself. Other owners fire from the cartridge
// and spend nothing, so they never run out.
class EnergyAmmoRangedWeapon : public RangedWeapon {
    ENGINE_COMPONENT(EnergyAmmoRangedWeapon)

public:
    EnergyAmmoRangedWeapon() = default;
    // Designer values only: the owner is found when a controller binds the copy.
    EnergyAmmoRangedWeapon(const EnergyAmmoRangedWeapon& other)
        : RangedWeapon(other), EnergyPerShot(other.EnergyPerShot) {}

    // Stamina per shot; 0 leaves the player's counter to the cartridge.
    float EnergyPerShot = 1.0f;

    void Init() override;
    void DeInit() override {}

    int32_t AmmoInCartridgeCount() const override;
    int32_t AmmoCount() const override { return AmmoInCartridgeCount(); }
    std::string AmmoCountText() const override { return std::to_string(AmmoInCartridgeCount()); }
    // ShootInFriendly while a friendly humanoid stands in the line of fire, Idle while cooling down or out
    // of stamina, Recharge during a reload started from outside, else Shoot.
    RangedAttackState GetRangedAttackState() override;
    // A shot of a player body spends EnergyPerShot of its stamina, whatever the amount; other owners spend
    // nothing; a positive amount (or a weapon without an owner) changes the cartridge.
    void ChangeAmmo(int32_t amount) override;

private:
    // The owner when it is a player body, found when the weapon is bound.
    engine::Ref<Character::CharacterController::Player> ownerPlayer;
};

}  // namespace Game::Weapons
