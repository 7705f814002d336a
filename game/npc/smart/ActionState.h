#pragma once

#include <cstdint>

namespace Game::Enemy {

// What a fighting NPC is doing; Waypoints is never entered by the fighting controllers.
enum class ActionState : int32_t {
    None = 0,
    Waypoints = 1,
    Enemy = 2,
    RunOut = 3,
};

}  // namespace Game::Enemy
