#pragma once

#include <optional>
#include <string_view>

namespace engine::input {

// The analog controls of a standard gamepad. Sticks read -1..1 with up and right positive; triggers
// read 0 (released) to 1 (fully pressed).
enum class GamepadAxis {
    LeftX = 0,
    LeftY = 1,
    RightX = 2,
    RightY = 3,
    LeftTrigger = 4,
    RightTrigger = 5,
};

inline constexpr int kGamepadAxisCount = 6;

std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace engine::input
