/*
 * Resets the player's stored values by walking the table of names, then sets the gem balance from
 * the total that the reset keeps.
 */
#include "game/progression/PlayerInfoManager.h"

#include <algorithm>
#include <cstdint>

#include "game/core/BaseProfile.h"

namespace Game::Character {

std::string PlayerInfoManager::SavedKey(PlayerInfoType type) {
    return std::string(NameOf(type)) + std::string(SavedInfoSubstring);
}

void PlayerInfoManager::ClearPlayerInfo() {
    for (const auto& [type, name] : PlayerInfoTypeNames) {
        if (std::find(NotClearedInfo.begin(), NotClearedInfo.end(), type) == NotClearedInfo.end()) {
            BaseProfile::ClearValue(SavedKey(type));
        }
    }
    // Done after the loop so the deletion cannot remove the new balance. A stored total of 120
    // gives 120 gems, and no stored total gives 0.
    const int32_t receivedGems =
        BaseProfile::ResolveValue<int32_t>(SavedKey(PlayerInfoType::AllReceivedGems), 0);
    BaseProfile::StoreValue(receivedGems, SavedKey(PlayerInfoType::Gems));
}

}  // namespace Game::Character
