#pragma once

#include <cstdint>

namespace Game::Character::CharacterController {

// What a ranged weapon's attack would do now. ShootInFriendly: the aim rests on a friend.
enum class RangedAttackState : int32_t {
    None = -1,
    Idle = 0,
    Shoot = 1,
    Recharge = 2,
    ShootInFriendly = 3,
};

}  // namespace Game::Character::CharacterController
