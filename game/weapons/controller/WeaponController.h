#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/weapons/AttackMethod.h"
#include "game/weapons/ShotSFXType.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponArchetype.h"
#include "game/weapons/WeaponSlotTypes.h"
#include "game/weapons/controller/AttackTargetParameters.h"
#include "game/weapons/controller/WeaponSet.h"

class HitEntity;

namespace Game::Shop {
class GameItemWeapon;
}

namespace Game::Weapons {

class RangedWeapon;

// A body's weapons: its slots (and, for bodies configured so, a roster), the weapon in hand with its
// callbacks bound here, and the attack requests that the animation carries out later. Every hit a ranged
// weapon in hand reports is applied here.
class WeaponController : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponController)

public:
    // Scale of the instances placed in slots.
    float SizeMult = 1.0f;
    // Plays the attack and reload sounds of the weapon in hand.
    engine::Ref<engine::audio::AudioSource> AudioSource;
    // The player's ammunition counter.
    engine::Ref<engine::ui::Text> AmmoText;
    // Shows the icon of the weapon in hand.
    engine::Ref<engine::ui::Image> WeaponImage;
    // Bodies configured with a roster instead of slots.
    std::vector<engine::Ref<Weapon>> Weapons;
    Weapons::WeaponSet WeaponSet;
    engine::Ref<Weapon> currentWeapon;

    const engine::Ref<Weapon>& CurrentWeapon() const { return currentWeapon; }
    const engine::Ref<HitEntity>& Owner() const { return owner; }
    const AttackTargetParameters& AttackParameters() const { return attackTargetParameters; }
    // The player's melee damage stat as last read.
    float MeleeWeaponDamageMultipler() const { return meleeWeaponDamageMultipler; }
    bool IsPlayer() const { return player; }

    // Takes the HitEntity on the object as owner, puts the fists in hand and clears the attack request.
    void Initialization();

    // Each records the request only: the blow or shot happens when the animation fires the weapon.
    void Attack();
    void Attack(const engine::Ref<HitEntity>& entity);
    void Attack(const engine::Vector3& direction);
    // Carries out the pending request with the weapon in hand; the shooting animation calls it.
    void AttackWithWeapon();
    // Starts the swing of that state when the weapon in hand is a melee weapon.
    void MeleeWeaponAttack(int32_t attackState);

    // Puts the template of the item into the slot and answers the item that was there (0 for none), or -1
    // when the set is locked or has no such slot. A temporary weapon has endless ammunition and is not
    // stored with the loadout.
    int32_t EquipWeapon(const Shop::GameItemWeapon& item, int32_t slotIndex, bool temporary);
    void UnEquipWeapon(int32_t slotIndex);
    // Unless the set is locked.
    void ChooseSlot(int32_t slotIndex);
    // Puts the fists slot's weapon in hand; the slot index stays.
    void ActivateFists();
    int32_t GetCurrentSlot() const { return currentSlotIndex; }
    static WeaponSlotTypes GetTargetSlot(const Weapon& weapon);
    bool WeaponSlotIsEmpty(int32_t slotIndex) const { return WeaponSet.SlotIsEmpty(slotIndex); }
    void LockWeponSet() { WeaponSet.Locked = true; }
    void UnlockWeponSet() { WeaponSet.Locked = false; }
    void UpdatePlayerStats();
    void UpdateAmmoText(const RangedWeapon& weapon);
    void UpdateAmmoText();
    // A ranged weapon in hand with an empty cartridge is reloaded at once.
    void CheckReloadOnWakeUp();
    bool CheckIsThisWeaponControllerWeapon(const engine::Ref<Weapon>& weapon) const;
    void HideWeapon();
    void ShowWeapon();
    void Aim() {}
    void Hold() {}
    void LostCurrentWeapon() {}

    // The callbacks of the weapon in hand.
    void PerformAttackEvent(engine::Ref<Weapon> weapon);
    void InflictDamageEvent(engine::Ref<Weapon> weapon, engine::Ref<HitEntity> attacker,
                            engine::Ref<HitEntity> victim, engine::Vector3 hitPosition,
                            engine::Vector3 hitVector, float defenceReduction);
    void AmmoChanged(engine::Ref<Weapon> weapon);
    void RechargeStarted(engine::Ref<Weapon> weapon);
    void MakeShotFlash(const engine::Ref<engine::Transform>& muzzle, ShotSFXType type) const;
    void MakeShotFireKick(float kickPower) const;
    // Binds the weapon in hand: shows it, initialises it and takes its callbacks.
    void InitWeapon();
    void DeInitWeapon(const engine::Ref<Weapon>& weapon);
    // Replaces the slot's instance with a fresh one of its template from the pool, inactive under the
    // placeholder.
    void UpdateWeaponSlotPlaceholder(int32_t slotIndex);

    // The roster.
    void AddWeaponInList(const engine::Ref<Weapon>& weapon);
    void RemoveWeaponFromList(const engine::Ref<Weapon>& weapon);
    void SwitchWeapon(bool right);
    void InitWeapon(int32_t index);
    void GetWeapon(int32_t index);
    // The first entry whose object has the name, else the first entry; none for an empty roster.
    engine::Ref<Weapon> GetWeapon(std::string_view name) const;
    // Needs more than one weapon in the roster: binds the first of that archetype (a ranged one only with
    // ammunition left) and answers true; false when there is none.
    bool ActivateWeaponByType(WeaponArchetype archetype);

private:
    void InvokedAttack();
    // Back to its pool, or destroyed when it came from none.
    void ReturnInstance(WeaponSlot& slot);

    engine::Ref<HitEntity> owner;
    int32_t currentSlotIndex = 0;
    int32_t currentWeaponIndex = 0;
    AttackTargetParameters attackTargetParameters;
    // The owner is the player's body.
    bool player = false;
    float meleeWeaponDamageMultipler = 1.0f;
};

}  // namespace Game::Weapons
