#pragma once

#include <string_view>

#include "engine/core/StaticReset.h"
#include "game/progression/shop/Loadout.h"

namespace Game::Shop {

// The player's loadout in memory and in the save store.
class PlayerStoreProfile {
public:
    static constexpr std::string_view loadoutSavingKey = "Loadout";

    // Deletes the stored loadout and starts CurrentLoadout afresh.
    static void ClearLoadout();
    // Stores CurrentLoadout under loadoutSavingKey, as "key:id" pairs joined by ",": the weapon slots, then
    // "ActiveSuperpowers" and "PasiveSuperpowers", each with its slots' ids joined by ";".
    static void SaveLoadout();

    static Loadout CurrentLoadout;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Shop
