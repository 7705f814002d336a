#pragma once

#include <optional>
#include <string_view>

namespace engine::input {

// The buttons of a standard gamepad, in the layout of an XInput controller.
enum class GamepadButton {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    Back = 4,
    Guide = 5,
    Start = 6,
    LeftStick = 7,
    RightStick = 8,
    LeftShoulder = 9,
    RightShoulder = 10,
    DPadUp = 11,
    DPadDown = 12,
    DPadLeft = 13,
    DPadRight = 14,
};

inline constexpr int kGamepadButtonCount = 15;

std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

}  // namespace engine::input
