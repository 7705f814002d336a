#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponArchetype.h"

class HitEntity;

namespace Game::Weapons {

enum class WeaponSlotTypes : int32_t {
    None = -1,
    Melee = 0,
    Additional = 1,
    Main = 2,
    Heavy = 3,
    Universal = 4,
};

enum class AttackMethod : int32_t {
    None = -1,
    Attack = 0,
    AttackByDirection = 1,
    AttackEntity = 2,
};

// The attack the controller was last asked for; it stays until the next request.
struct AttackTargetParameters {
    AttackMethod Method = AttackMethod::None;
    engine::Ref<HitEntity> Victim;
    engine::Vector3 Direction;
};

struct WeaponSlot {
    // The fists sit in the first slot of type None.
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
    engine::Ref<engine::GameObject> WeaponPrefab;
    engine::Ref<Weapon> WeaponInstance;
};

struct WeaponSet {
    std::vector<WeaponSlot> Slots;
    bool Locked = false;

    // Null when the set has no slot of that type.
    WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes type);
};

// The owner's weapons: the slots and roster it holds, the weapon in hand, and the attack requests that the
// animation carries out later.
class WeaponController : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponController)

public:
    Weapons::WeaponSet WeaponSet;
    // Bodies configured with a roster instead of slots.
    std::vector<engine::Ref<Weapon>> Weapons;
    engine::Ref<Weapon> currentWeapon;

    const engine::Ref<Weapon>& CurrentWeapon() const { return currentWeapon; }
    const engine::Ref<HitEntity>& Owner() const { return owner; }
    const AttackTargetParameters& AttackParameters() const { return attackParameters; }

    // Takes the HitEntity on the object as owner, puts the fists in hand and clears the attack request.
    void Initialization();
    // Puts the fists slot's weapon in hand; the slot index stays.
    void ActivateFists();
    // Needs more than one weapon in the roster: puts the first of that archetype in hand (a ranged one only
    // with a shot loaded) and answers true; false when there is none.
    bool ActivateWeaponByType(WeaponArchetype archetype);
    // Unless the set is locked.
    void ChooseSlot(int32_t slotIndex);
    int32_t GetCurrentSlot() const { return currentSlotIndex; }
    void HideWeapon();
    void ShowWeapon();
    void Aim() {}
    void Hold() {}
    // Each records the request only: the blow or shot happens when the animation fires the weapon.
    void Attack();
    void Attack(const engine::Ref<HitEntity>& entity);
    void Attack(const engine::Vector3& direction);
    bool CheckIsThisWeaponControllerWeapon(const engine::Ref<Weapon>& weapon) const;
    // A ranged weapon in hand with an empty cartridge is reloaded at once.
    void CheckReloadOnWakeUp();

private:
    void Bind(const engine::Ref<Weapon>& weapon);

    engine::Ref<HitEntity> owner;
    AttackTargetParameters attackParameters;
    int32_t currentSlotIndex = 0;
};

}  // namespace Game::Weapons
