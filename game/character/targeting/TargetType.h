#pragma once

#include <cstdint>

namespace Game::Character::CharacterController {

// What a shot ray hit, for the shooter's side.
enum class TargetType : int32_t {
    Enemy = 0,
    Default = 1,
    UseObject = 2,
    None = 3,
};

}  // namespace Game::Character::CharacterController
