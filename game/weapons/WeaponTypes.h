#pragma once

#include <cstdint>

namespace Game::Weapons {

// Decides the slot type a weapon goes into; stored in designer data.
enum class WeaponTypes : int32_t {
    None = -1,
    Melee = 0,
    Bullet = 1,
    Energy = 2,
    Rocket = 3,
};

}  // namespace Game::Weapons
