#pragma once

#include <cstdint>

namespace Game::Character::Events {

// What a camera event zone does while a trigger object is inside it.
enum class EventType : int32_t {
    Effect = 0,
    ConfigParam = 1,
    ConfigMode = 2,
    LookAt = 3,
    CustomMessage = 4,
};

}  // namespace Game::Character::Events
