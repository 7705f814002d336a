#pragma once

#include <cstdint>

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
