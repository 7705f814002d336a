/*
 * Searches the slots in index order, so the lowest match wins. A slot counts as empty by its
 * template, even when it merely lacks an instance. Returned pointers lead into the vector and die
 * if it reallocates.
 */
#include "game/weapons/controller/WeaponSet.h"

namespace Game::Weapons {

engine::Ref<Weapon> WeaponSet::WeaponInSlot(int32_t index) const {
    return Contains(index) ? Slots[static_cast<size_t>(index)].WeaponPrefab : engine::Ref<Weapon>();
}

int32_t WeaponSet::FirstSlotOfType(WeaponSlotTypes type) const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (Slots[i].WeaponSlotType == type)
            return static_cast<int32_t>(i);
    }
    return -1;
}

WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes type) {
    const int32_t index = FirstSlotOfType(type);
    return index < 0 ? nullptr : &Slots[static_cast<size_t>(index)];
}

WeaponSlot* WeaponSet::GetEmptySlotOfType(WeaponSlotTypes type) {
    for (WeaponSlot& slot : Slots) {
        if (slot.WeaponSlotType == type && !slot.WeaponPrefab)
            return &slot;
    }
    return nullptr;
}

int32_t WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes type) const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        const WeaponSlot& slot = Slots[i];
        // Universal slots compete equally: one at index 0 is chosen before an exact match at index
        // 2.
        const bool fits = slot.WeaponSlotType == type || slot.WeaponSlotType == WeaponSlotTypes::Universal;
        if (fits && slot.Available() && !slot.WeaponPrefab)
            return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace Game::Weapons
