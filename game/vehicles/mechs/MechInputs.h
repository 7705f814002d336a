#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Game::Mech {

// One physics step's driving input of a mech.
struct MechInputs {
    // Carried for the camera; nothing fills or reads it.
    engine::Vector3 camMove;
    // x turns (right positive), y walks (forward positive), each -1 .. 1.
    engine::Vector2 move;
    // Carried for aiming; nothing fills or reads it.
    engine::Vector3 lookPos;
    bool right90 = false;
    bool left90 = false;
    // Carried; the turn-around comes from the stick held back.
    bool rotate180 = false;
    bool fire = false;
};

}  // namespace Game::Mech
