/*
 * Asks the shop about a slot's unlock item afresh on each call and caches nothing.
 */
#include "game/weapons/controller/WeaponSlot.h"

#include "game/progression/shop/ShopManager.h"

namespace Game::Weapons {

bool WeaponSlot::Available() const {
    return !BuyToUnlock || Shop::ShopManager::BoughtAlredy(*BuyToUnlock);
}

}  // namespace Game::Weapons
