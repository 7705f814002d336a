/*
 * Splits weapons into three families; Weapon picks its default reach by them.
 */
#pragma once

#include <cstdint>

namespace Game::Weapons {

enum class WeaponArchetype : int32_t {
    Ranged = 0,
    Grenade = 1,
    Melee = 2,
};

}  // namespace Game::Weapons
