#pragma once

#include <cstdint>

namespace Game::Character::Input {

// Which preset component turns the controls into input slots.
enum class InputPreset : int32_t {
    ThirdPerson = 0,
    RTS = 1,
    RPG = 2,
    Orbit = 3,
    FPS = 4,
    Custom = 5,
};

}  // namespace Game::Character::Input
