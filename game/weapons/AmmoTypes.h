/*
 * Numbers the kinds of ammunition and maps each number back to its name through a table shifted by
 * one.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Game::Weapons {

// The kinds of shared ammunition stock; stored in designer data.
enum class AmmoTypes : int32_t {
    None = -1,
    mm9 = 0,
    Magnum357 = 1,
    NATO556mm = 2,
    mm762 = 3,
    cal12 = 4,
    Rocket = 5,
    HomingRocket = 6,
    Grenade = 7,
    Battery = 8,
    HVBattery = 9,
};

inline std::string_view NameOf(AmmoTypes type) {
    static constexpr std::array<std::string_view, 11> names = {
        "None",   "mm9",          "Magnum357", "NATO556mm", "mm762",    "cal12",
        "Rocket", "HomingRocket", "Grenade",   "Battery",   "HVBattery"};
    // None is -1, so it lands on index 0 and HVBattery (9) on index 10; a number outside -1 to 9
    // gives an empty name.
    const int index = static_cast<int>(type) + 1;
    return index >= 0 && index < 11 ? names[static_cast<size_t>(index)] : std::string_view();
}

}  // namespace Game::Weapons
