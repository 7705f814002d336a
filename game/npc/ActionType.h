#pragma once

#include <cstdint>

namespace Game::Enemy {

// An NPC's temper in a fight.
enum class ActionType : int32_t {
    Coward = 0,
    Neutral = 1,
    Agressive = 2,
};

}  // namespace Game::Enemy
