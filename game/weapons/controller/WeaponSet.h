#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/weapons/controller/WeaponSlot.h"

namespace Game::Weapons {

// A body's slots. While locked, equipping, unequipping and choosing a slot are refused.
struct WeaponSet {
    std::vector<WeaponSlot> Slots;
    bool Locked = false;

    bool SlotIsEmpty(int32_t index) const { return !WeaponInSlot(index); }
    // The slot's template; null for an index outside the set.
    engine::Ref<Weapon> WeaponInSlot(int32_t index) const;
    // Of exactly that type; -1 when there is none.
    int32_t FirstSlotOfType(WeaponSlotTypes type) const;
    // Null when there is none.
    WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes type);
    // The first slot of exactly that type without a template; null when there is none.
    WeaponSlot* GetEmptySlotOfType(WeaponSlotTypes type);
    // The first available slot without a template whose type is the one asked or Universal; -1 when none.
    int32_t GetEmptySlotOfTypeInt(WeaponSlotTypes type) const;
    bool Contains(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(Slots.size()); }
};

}  // namespace Game::Weapons
