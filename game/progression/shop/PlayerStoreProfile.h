#pragma once

#include <string_view>

#include "engine/core/StaticReset.h"
#include "game/progression/shop/Loadout.h"

namespace Game::Shop {

// The player's loadout in memory and in the save store.
class PlayerStoreProfile {
public:
    static constexpr std::string_view loadoutSavingKey = "Loadout";

    // Deletes the stored loadout; the next load starts from a fresh one.
    static void ClearLoadout();
    // Stores CurrentLoadout under loadoutSavingKey, as "key:id" pairs joined by ",".
    static void SaveLoadout();

    static Loadout CurrentLoadout;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Shop
