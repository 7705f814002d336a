#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Game::Shop {

// What the player carries: the item identifier in each weapon slot, by slot key, and in each superpower
// slot (0 = empty).
struct Loadout {
    std::map<std::string, int32_t> Weapons;
    std::array<int32_t, 3> ActiveSuperpowers{};
    std::array<int32_t, 5> PasiveSuperpowers{};

    // "WeaponSlot" followed by the index in decimal.
    static std::string KeyFromWeaponSlot(int32_t slotIndex);
};

}  // namespace Game::Shop
