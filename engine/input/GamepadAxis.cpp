/*
 * Converts gamepad axes to their names and back through one table indexed by enum value.
 */
#include "engine/input/GamepadAxis.h"

#include <array>

namespace engine::input {
namespace {
// Must stay in enum order, since both lookups take the position as the value: "RightY" is 3.
constexpr std::array<std::string_view, kGamepadAxisCount> kNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};
}  // namespace

std::string_view GamepadAxisName(GamepadAxis axis) { return kNames.at(static_cast<size_t>(axis)); }

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<GamepadAxis>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine::input
