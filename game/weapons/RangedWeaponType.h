/*
 * Numbers the kinds of ranged weapon from 0 up, with -1 for no kind.
 */
#pragma once

#include <cstdint>

namespace Game::Weapons {

enum class RangedWeaponType : int32_t {
    None = -1,
    Pistol = 0,
    Revolver = 1,
    Shotgun = 2,
    SemiRiffle = 3,
    AssaultRifle = 4,
    Launcher = 5,
    Lasergun = 6,
    RocketLauncher = 7,
    Minigun = 8,
    FireEyes = 9,
};

}  // namespace Game::Weapons
