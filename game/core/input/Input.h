#pragma once

#include <any>

#include "game/core/input/InputType.h"

namespace Game::Character::Input {

// One slot of the input hub. The hub creates one per InputType and never replaces it.
class Input {
public:
    explicit Input(InputType type = InputType::Pan) : Type(type) {}

    // Holds a value written since the hub's last per-frame clear.
    bool Valid = false;
    InputType Type;
    // Of the one type its kind holds: bool for buttons, Vector2 for sticks, float for Zoom, Vector3 for
    // WaypointPos.
    std::any Value;
    // Whether a preset may write the slot.
    bool Enabled = false;
};

}  // namespace Game::Character::Input
