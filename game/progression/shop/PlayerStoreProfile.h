#pragma once

#include <string_view>

namespace Game::Shop {

// The player's stored loadout. So far only its clearing.
class PlayerStoreProfile {
public:
    static constexpr std::string_view loadoutSavingKey = "Loadout";

    // Deletes the stored loadout; the next load starts from a fresh one.
    static void ClearLoadout();
};

}  // namespace Game::Shop
