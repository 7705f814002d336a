#pragma once

#include <cstdint>

namespace Game::Character::Input {

// The kinds of input the hub holds; a slot's index equals its kind's value.
enum class InputType : int32_t {
    Pan = 0,
    Zoom = 1,
    Rotate = 2,
    Move = 3,
    Reset = 4,
    Aim = 5,
    Fire = 6,
    Crouch = 7,
    Walk = 8,
    Sprint = 9,
    Jump = 10,
    Die = 11,
    WaypointPos = 12,
    ShootRope = 13,
    MeleeArm = 14,
    MeleeFoot = 15,
    Fly = 16,
    Action = 17,
    InputLast = 18,
};

inline constexpr int32_t kInputTypeCount = static_cast<int32_t>(InputType::InputLast) + 1;

}  // namespace Game::Character::Input
