#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The identifiers of weapons and abilities, for pickups, combos and old saves (which keep a flag under each
// value name, in this order).
enum class WeaponNameList : int32_t {
    SuperKick = -4,
    Ability = -3,
    Any = -2,
    None = -1,
    Fists = 0,
    Baton,
    Bat,
    SmallKnife,
    Crowbar,
    GolfClub,
    Knife,
    Axe,
    Glock,
    Magnum,
    DesertEagle,
    Ak74,
    M4A1,
    PKM,
    Shotgun,
    ShortShotgun,
    SPAS,
    Uzi,
    Launcher,
    Blaster,
    Lasergun,
    Railgun,
    FLASH,
    RPG,
    Minigun,
    PlasmaBlades,
    PlasmaLauncher,
    RocketLauncher,
    BFG,
    Cannon,
};

// The value names, from SuperKick (-4) on.
inline constexpr std::array<std::string_view, 34> WeaponNameListNames = {"SuperKick",
                                                                         "Ability",
                                                                         "Any",
                                                                         "None",
                                                                         "Fists",
                                                                         "Baton",
                                                                         "Bat",
                                                                         "SmallKnife",
                                                                         "Crowbar",
                                                                         "GolfClub",
                                                                         "Knife",
                                                                         "Axe",
                                                                         "Glock",
                                                                         "Magnum",
                                                                         "DesertEagle",
                                                                         "Ak74",
                                                                         "M4A1",
                                                                         "PKM",
                                                                         "Shotgun",
                                                                         "ShortShotgun",
                                                                         "SPAS",
                                                                         "Uzi",
                                                                         "Launcher",
                                                                         "Blaster",
                                                                         "Lasergun",
                                                                         "Railgun",
                                                                         "FLASH",
                                                                         "RPG",
                                                                         "Minigun",
                                                                         "PlasmaBlades",
                                                                         "PlasmaLauncher",
                                                                         "RocketLauncher",
                                                                         "BFG",
                                                                         "Cannon"};

inline std::string_view NameOf(WeaponNameList weapon) {
    const int index = static_cast<int>(weapon) + 4;
    return index >= 0 && index < 34 ? WeaponNameListNames[static_cast<size_t>(index)] : std::string_view();
}
