#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

class GameItemSkin;

namespace Game::Items {
class GameItemAbility;
}

namespace Game::Character::Superpowers {

// The superpowers the player has equipped: three active and five passive slots, each an ability item or
// nothing. Equipping switches the item's feature on, unequipping off; the slots are mirrored into the
// stored loadout by item identifier. They live as long as the process, across scene loads.
class PlayerAbilityManager {
public:
    using Ability = engine::Ref<Items::GameItemAbility>;

    static std::array<Ability, 3> ActiveAbilities;
    static std::array<Ability, 5> PasiveAbilities;

    // Fills every slot from the current loadout: its catalogue item, or nothing for 0, an unknown
    // identifier or an item that is no superpower.
    static void LoadAbilities();
    // Enables every equipped superpower, the active slots first, each in slot order.
    static void EnableEbilities();
    // Into the slot of the ability's kind, disabling what the slot held; false, with nothing changed, for a
    // slot number outside that kind's slots.
    static bool AddAbility(const Ability& ability, int32_t slotNumber);
    // Empties the first slot that holds an item of the same identifier, and stores the loadout in any case.
    static void RemoveAbility(const Ability& ability);
    static bool IsAbilityAdded(const Ability& ability);
    // The slot of the ability's kind that holds an item of the same identifier, or -1.
    static int32_t GetSlotIndex(const Ability& ability);
    // Writes the slots' identifiers into the loadout and stores it.
    static void SaveAbilities();
    // False when an equipped superpower other than `ability` comes with the skin.
    static bool SkinCanBeRemoved(const engine::Ref<GameItemSkin>& skin, const Ability& ability);

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Superpowers
