/*
 * Numbers the player's counted values and gives each the text from which PlayerInfoManager builds
 * its save key.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::Character {

// The player's counted values; each is stored under its value name followed by "PlayerInfo".
enum class PlayerInfoType : int32_t {
    Money = 0,
    Gems = 1,
    Experience = 2,
    LvL = 3,
    VipLvL = 4,
    UpgradePoints = 5,
    AllReceivedGems = 6,
};

// PlayerInfoManager walks this table to load and to clear its values, so a type without a row has
// no record and looking it up throws. Changing a text leaves the value stored under the old key
// unread.
inline constexpr std::array<std::pair<PlayerInfoType, std::string_view>, 7> PlayerInfoTypeNames{{
    {PlayerInfoType::Money, "Money"},
    {PlayerInfoType::Gems, "Gems"},
    {PlayerInfoType::Experience, "Experience"},
    {PlayerInfoType::LvL, "LvL"},
    {PlayerInfoType::VipLvL, "VipLvL"},
    {PlayerInfoType::UpgradePoints, "UpgradePoints"},
    {PlayerInfoType::AllReceivedGems, "AllReceivedGems"},
}};

constexpr std::string_view NameOf(PlayerInfoType type) {
    for (const auto& [value, name] : PlayerInfoTypeNames) {
        if (value == type)
            return name;
    }
    return {};
}

}  // namespace Game::Character
