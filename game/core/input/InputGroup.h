#pragma once

#include <cstdint>

namespace Game::Character::Input {

// Slot ranges that can be switched writable or not together.
enum class InputGroup : int32_t {
    CameraMove = 0,  // Pan .. Aim
    Character = 1,   // Fire .. Action
    All = 2,
    None = 3,
};

}  // namespace Game::Character::Input
