/*
 * Converts gamepad buttons to their names and back through one table, where a name's position is
 * the button's enum value.
 */
#include "engine/input/GamepadButton.h"

#include <array>

namespace engine::input {
namespace {
constexpr std::array<std::string_view, kGamepadButtonCount> kNames = {
    "A",         "B",          "X",           "Y",            "Back",          "Guide",  "Start",    "LeftStick",
    "RightStick", "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};
}  // namespace

// at() throws std::out_of_range for a value outside the table instead of reading past it.
std::string_view GamepadButtonName(GamepadButton button) { return kNames.at(static_cast<size_t>(button)); }

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<GamepadButton>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine::input
