/*
 * Builds the text key of a weapon slot: index 2 gives "WeaponSlot2".
 */
#include "game/progression/shop/Loadout.h"

namespace Game::Shop {

std::string Loadout::KeyFromWeaponSlot(int32_t slotIndex) {
    return "WeaponSlot" + std::to_string(slotIndex);
}

}  // namespace Game::Shop
