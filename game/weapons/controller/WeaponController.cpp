#include "game/weapons/controller/WeaponController.h"

#include <algorithm>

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
    for (size_t i = 0; i < Weapons.size(); ++i) {
        const Ref<Weapon>& weapon = Weapons[i];
        if (!weapon || weapon->Archetype != archetype)
            continue;
        if (archetype == WeaponArchetype::Ranged) {
            const Ref<RangedWeapon> ranged = weapon.As<RangedWeapon>();
            if (!ranged || ranged->AmmoCount() <= 0)
                continue;
        }
        InitWeapon(static_cast<int32_t>(i));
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

void WeaponController::AttackWithWeapon() {
    if (!currentWeapon)
        return;
    switch (attackParameters.Method) {
        case AttackMethod::Attack:
            currentWeapon->Attack(owner);
            return;
        case AttackMethod::AttackByDirection:
            currentWeapon->Attack(owner, attackParameters.Direction);
            return;
        case AttackMethod::AttackEntity:
            currentWeapon->Attack(owner, attackParameters.Victim);
            return;
        default:
            engine::Log::Error("Unsupported attack method!");
            return;
    }
}

bool WeaponController::CheckIsThisWeaponControllerWeapon(const Ref<Weapon>& weapon) const {
    return weapon && weapon == currentWeapon;
}

void WeaponController::CheckReloadOnWakeUp() {
    const Ref<RangedWeapon> ranged = currentWeapon ? currentWeapon.As<RangedWeapon>() : Ref<RangedWeapon>();
    if (ranged && ranged->ammoInCartridgeCount <= 0)
        ranged->RechargeFinish();
}

bool WeaponController::WeaponSlotIsEmpty(int32_t slotIndex) const {
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(WeaponSet.Slots.size()))
        return true;
    return !WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponPrefab;
}

void WeaponController::AddWeaponInList(const Ref<Weapon>& weapon) {
    if (std::find(Weapons.begin(), Weapons.end(), weapon) == Weapons.end())
        Weapons.push_back(weapon);
}

void WeaponController::RemoveWeaponFromList(const Ref<Weapon>& weapon) {
    const auto entry = std::find(Weapons.begin(), Weapons.end(), weapon);
    if (entry == Weapons.end())
        return;
    ActivateWeaponByType(WeaponArchetype::Melee);
    Weapons.erase(entry);
}

void WeaponController::SwitchWeapon(bool right) {
    if (Weapons.size() <= 1)
        return;
    int32_t index = currentWeaponIndex + (right ? 1 : -1);
    while (index < 0)
        index += static_cast<int32_t>(Weapons.size());
    InitWeapon(index);
}

void WeaponController::InitWeapon(int32_t index) {
    const Ref<Weapon> previous = currentWeapon;
    GetWeapon(index);
    const Ref<Weapon> chosen = currentWeapon;
    currentWeapon = previous;
    Bind(chosen);
}

void WeaponController::GetWeapon(int32_t index) {
    if (Weapons.empty())
        return;
    const auto count = static_cast<int32_t>(Weapons.size());
    currentWeaponIndex = ((index % count) + count) % count;
    currentWeapon = Weapons[static_cast<size_t>(currentWeaponIndex)];
}

Ref<Weapon> WeaponController::GetWeapon(std::string_view name) const {
    if (Weapons.empty())
        return nullptr;
    for (const Ref<Weapon>& weapon : Weapons) {
        if (weapon && weapon->gameObject().name() == name)
            return weapon;
    }
    return Weapons.front();
}

}  // namespace Game::Weapons
