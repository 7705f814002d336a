/*
 * Keeps two fixed arrays of equipped superpowers in step with the stored loadout. Loading turns
 * stored identifiers into catalogue items but does not enable them, so EnableEbilities has to run
 * after LoadAbilities. AddAbility and RemoveAbility switch the item and save at once. The item's
 * own IsActive flag picks the array, and slot lookups compare identifiers, not references.
 */
#include "game/character/superpowers/PlayerAbilityManager.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "game/progression/items/GameItemAbility.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/PlayerStoreProfile.h"

namespace Game::Character::Superpowers {

using Ability = PlayerAbilityManager::Ability;

std::array<Ability, 3> PlayerAbilityManager::ActiveAbilities;
std::array<Ability, 5> PlayerAbilityManager::PasiveAbilities;
const engine::StaticResetRegistrar PlayerAbilityManager::s_reset{&PlayerAbilityManager::ResetStatics};

void PlayerAbilityManager::ResetStatics() {
    ActiveAbilities = {};
    PasiveAbilities = {};
}

namespace {

// The span views the static array itself, so a write through it changes the equipped slots, and
// its size (3 or 5) is the bound that AddAbility checks.
std::span<Ability> SlotsOf(const Items::GameItemAbility& ability) {
    if (ability.IsActive)
        return PlayerAbilityManager::ActiveAbilities;
    return PlayerAbilityManager::PasiveAbilities;
}

bool SameItem(const Ability& slot, const Items::GameItemAbility& ability) {
    return slot && slot->ID == ability.ID;
}

// A stored 0 empties its slot: after a new game's reset the old superpowers must not come back.
template <size_t N>
void Load(std::array<Ability, N>& slots, const std::array<int32_t, N>& ids) {
    for (size_t i = 0; i < N; ++i)
        slots[i] = ids[i] == 0 ? Ability() : Items::ItemsManager::GetItem(ids[i]).template As<Items::GameItemAbility>();
}

// N is deduced from both arrays, so a slot count that differs between the manager and the loadout
// does not compile. An empty slot is written as 0, which Load turns back into an empty slot.
template <size_t N>
void Store(const std::array<Ability, N>& slots, std::array<int32_t, N>& ids) {
    for (size_t i = 0; i < N; ++i)
        ids[i] = slots[i] ? slots[i]->ID : 0;
}

}  // namespace

void PlayerAbilityManager::LoadAbilities() {
    const Shop::Loadout& loadout = Shop::PlayerStoreProfile::CurrentLoadout;
    Load(ActiveAbilities, loadout.ActiveSuperpowers);
    Load(PasiveAbilities, loadout.PasiveSuperpowers);
}

void PlayerAbilityManager::EnableEbilities() {
    for (const Ability& slot : ActiveAbilities) {
        if (slot)
            slot->Enable();
    }
    for (const Ability& slot : PasiveAbilities) {
        if (slot)
            slot->Enable();
    }
}

bool PlayerAbilityManager::AddAbility(const Ability& ability, int32_t slotNumber) {
    if (!ability)
        return false;
    const std::span<Ability> slots = SlotsOf(*ability);
    if (slotNumber < 0 || static_cast<size_t>(slotNumber) >= slots.size()) {
        engine::Log::Error("Superpower slot " + std::to_string(slotNumber) + " does not exist");
        return false;
    }
    Ability& slot = slots[static_cast<size_t>(slotNumber)];
    // The copy keeps the old item at hand once the slot is overwritten. Putting the same item back
    // skips Disable, and Disable runs before Enable, so the new item has the last word on anything
    // both switch.
    const Ability old = slot;
    slot = ability;
    if (old && old != ability)
        old->Disable();
    ability->Enable();
    SaveAbilities();
    return true;
}

void PlayerAbilityManager::RemoveAbility(const Ability& ability) {
    if (ability) {
        const std::span<Ability> slots = SlotsOf(*ability);
        const auto found = std::find_if(slots.begin(), slots.end(),
                                        [&](const Ability& slot) { return SameItem(slot, *ability); });
        if (found != slots.end()) {
            *found = nullptr;
            ability->Disable();
        }
    }
    SaveAbilities();
}

bool PlayerAbilityManager::IsAbilityAdded(const Ability& ability) {
    return GetSlotIndex(ability) >= 0;
}

// The index counts within the ability's own kind, so an active and a passive ability can both
// answer 0.
int32_t PlayerAbilityManager::GetSlotIndex(const Ability& ability) {
    if (!ability)
        return -1;
    const std::span<Ability> slots = SlotsOf(*ability);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (SameItem(slots[i], *ability))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void PlayerAbilityManager::SaveAbilities() {
    Shop::Loadout& loadout = Shop::PlayerStoreProfile::CurrentLoadout;
    Store(ActiveAbilities, loadout.ActiveSuperpowers);
    Store(PasiveAbilities, loadout.PasiveSuperpowers);
    Shop::PlayerStoreProfile::SaveLoadout();
}

bool PlayerAbilityManager::SkinCanBeRemoved(const engine::Ref<GameItemSkin>& skin, const Ability& ability) {
    // The ability being taken off is left out, so only the others can hold the skin: if two
    // equipped abilities list it, it stays when one of them goes.
    const auto needs = [&](const Ability& slot) {
        if (!slot || slot == ability)
            return false;
        return std::find(slot->RelatedSkins.begin(), slot->RelatedSkins.end(), skin) != slot->RelatedSkins.end();
    };
    return std::none_of(ActiveAbilities.begin(), ActiveAbilities.end(), needs) &&
           std::none_of(PasiveAbilities.begin(), PasiveAbilities.end(), needs);
}

}  // namespace Game::Character::Superpowers
