#include "game/weapons/controller/WeaponController.h"

#include "engine/core/Log.h"
#include "game/character/damage/HitEntity.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Weapons {

using engine::Ref;

WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes type) {
    for (WeaponSlot& slot : Slots) {
        if (slot.WeaponSlotType == type)
            return &slot;
    }
    return nullptr;
}

void WeaponController::Initialization() {
    owner = gameObject().GetComponent<HitEntity>();
    if (!owner)
        engine::Log::Warning("Can't find owner!");
    ActivateFists();
    attackParameters = {};
}

void WeaponController::Bind(const Ref<Weapon>& weapon) {
    if (currentWeapon && currentWeapon != weapon)
        currentWeapon->gameObject().SetActive(false);
    currentWeapon = weapon;
    if (currentWeapon)
        currentWeapon->gameObject().SetActive(true);
}

void WeaponController::ActivateFists() {
    const WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
    Bind(fists ? fists->WeaponInstance : Ref<Weapon>());
}

bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    if (Weapons.size() <= 1)
        return false;
    for (const Ref<Weapon>& weapon : Weapons) {
        if (!weapon || weapon->Archetype != archetype)
            continue;
        if (archetype == WeaponArchetype::Ranged) {
            const Ref<RangedWeapon> ranged = weapon.As<RangedWeapon>();
            if (!ranged || ranged->AmmoCount() <= 0)
                continue;
        }
        Bind(weapon);
        return true;
    }
    return false;
}

void WeaponController::ChooseSlot(int32_t slotIndex) {
    if (WeaponSet.Locked || slotIndex < 0 || slotIndex >= static_cast<int32_t>(WeaponSet.Slots.size()))
        return;
    Bind(WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponInstance);
    currentSlotIndex = slotIndex;
}

void WeaponController::HideWeapon() {
    if (currentWeapon)
        currentWeapon->gameObject().SetActive(false);
}

void WeaponController::ShowWeapon() {
    if (currentWeapon)
        currentWeapon->gameObject().SetActive(true);
}

void WeaponController::Attack() {
    if (currentWeapon)
        attackParameters.Method = AttackMethod::Attack;
}

void WeaponController::Attack(const Ref<HitEntity>& entity) {
    if (!currentWeapon)
        return;
    attackParameters.Method = AttackMethod::AttackEntity;
    attackParameters.Victim = entity;
}

void WeaponController::Attack(const engine::Vector3& direction) {
    if (!currentWeapon)
        return;
    attackParameters.Method = AttackMethod::AttackByDirection;
    attackParameters.Direction = direction;
}

bool WeaponController::CheckIsThisWeaponControllerWeapon(const Ref<Weapon>& weapon) const {
    return weapon && weapon == currentWeapon;
}

void WeaponController::CheckReloadOnWakeUp() {
    const Ref<RangedWeapon> ranged = currentWeapon ? currentWeapon.As<RangedWeapon>() : Ref<RangedWeapon>();
    if (ranged && ranged->ammoInCartridgeCount <= 0)
        ranged->RechargeFinish();
}

}  // namespace Game::Weapons
