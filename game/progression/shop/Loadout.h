#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Game::Shop {

// What the player carries: the item identifier in each weapon slot, by slot key (0 = empty).
struct Loadout {
    std::map<std::string, int32_t> Weapons;

    // "WeaponSlot" followed by the index in decimal.
    static std::string KeyFromWeaponSlot(int32_t slotIndex);
};

}  // namespace Game::Shop
