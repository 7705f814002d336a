#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/progression/PlayerInfoType.h"

namespace Game::Character {

// The player's counted values. So far only their stored keys and the reset of the stored values; the live
// manager that survives scene loads comes with the values' own logic.
class PlayerInfoManager {
public:
    static constexpr std::string_view SavedInfoSubstring = "PlayerInfo";
    // The values a reset keeps.
    static constexpr std::array<PlayerInfoType, 1> NotClearedInfo{PlayerInfoType::AllReceivedGems};

    // The logical key of a value: its name followed by "PlayerInfo".
    static std::string SavedKey(PlayerInfoType type);

    // Deletes every stored value except those in NotClearedInfo, then gives the player as many gems as he
    // ever received.
    static void ClearPlayerInfo();
};

}  // namespace Game::Character
