#include "game/progression/shop/StartLoadout.h"

#include "game/character/superpowers/PlayerAbilityManager.h"
#include "game/progression/items/GameItemAbility.h"
#include "game/progression/shop/GameItemAmmo.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/ShopManager.h"
#include "game/weapons/WeaponSlotTypes.h"
#include "game/weapons/controller/WeaponController.h"

namespace Game::Shop {

void StartLoadout::Start() {
    // Before the weapons: each gun takes its stock when it goes into its slot.
    for (const engine::Ref<GameItemAmmo>& item : Ammo) {
        if (item && ShopManager::BoughtItemsCoins().count(item->ID) == 0)
            ShopManager::Give(*item, false);
    }
    // The start loadout of the superpowers loads their slots; the others leave them alone.
    if (!Abilities.empty())
        EquipAbilities();
    if (!WeaponController)
        return;
    for (const Entry& entry : Weapons) {
        if (entry.Item)
            WeaponController->EquipWeapon(*entry.Item, entry.SlotIndex, false);
    }
    // Equipping takes each new weapon in hand while the hand-to-hand slots are current.
    const int32_t fists = WeaponController->WeaponSet.FirstSlotOfType(Weapons::WeaponSlotTypes::None);
    if (fists >= 0)
        WeaponController->ChooseSlot(fists);
}

void StartLoadout::EquipAbilities() const {
    using Character::Superpowers::PlayerAbilityManager;
    PlayerAbilityManager::LoadAbilities();
    for (const AbilityEntry& entry : Abilities) {
        if (entry.Item && !PlayerAbilityManager::IsAbilityAdded(entry.Item))
            PlayerAbilityManager::AddAbility(entry.Item, entry.SlotIndex);
    }
    PlayerAbilityManager::EnableEbilities();
}

}  // namespace Game::Shop
