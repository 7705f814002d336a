/*
 * The three forms of attack, matching Weapon's three Attack overloads, and none.
 */
#pragma once

#include <cstdint>

namespace Game::Weapons {

enum class AttackMethod : int32_t {
    None = -1,
    Attack = 0,
    AttackByDirection = 1,
    AttackEntity = 2,
};

}  // namespace Game::Weapons
