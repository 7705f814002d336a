/*
 * Moves a stock of ammunition between memory and the amount the shop stores under the item's ID,
 * and keeps the player's counter in step after a load.
 */
#include "game/weapons/ammo/JointAmmoContainer.h"

#include "game/character/player/PlayerManager.h"
#include "game/progression/shop/GameItemAmmo.h"
#include "game/progression/shop/ShopManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Weapons {

using engine::Ref;

void JointAmmoContainer::UpdateAmmo() {
    ammoCount = GameItemAmmo ? Shop::ShopManager::GetBIValue(GameItemAmmo->ID, false) : 0;
    Character::CharacterController::PlayerManager* players =
        Character::CharacterController::PlayerManager::Current();
    const Ref<WeaponController> weapons = players ? players->WeaponController : Ref<WeaponController>();
    if (!weapons || !weapons->CurrentWeapon())
        return;
    const Ref<RangedWeapon> ranged = weapons->CurrentWeapon().As<RangedWeapon>();
    // The counter shows the gun in hand, so loading a stock that gun doesn't use must leave it
    // alone.
    if (ranged && ranged->AmmoContainer == Ref<JointAmmoContainer>(this))
        weapons->UpdateAmmoText(*ranged);
}

void JointAmmoContainer::SaveAmmo() const {
    // Goes through the virtual getter, so a derived stock stores the count it reports, not
    // necessarily ammoCount.
    if (GameItemAmmo)
        Shop::ShopManager::SetBIValue(GameItemAmmo->ID, GetAmmoCount());
}

}  // namespace Game::Weapons
