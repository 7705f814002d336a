#pragma once

#include <cstdint>

namespace Game::Weapons {

// Stored in designer data. The fists sit in the first slot of type None.
enum class WeaponSlotTypes : int32_t {
    None = -1,
    Melee = 0,
    Additional = 1,
    Main = 2,
    Heavy = 3,
    Universal = 4,
};

}  // namespace Game::Weapons
