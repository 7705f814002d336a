#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Vector2.h"

namespace engine::input {

enum class InputEventType {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    PadButtonDown,
    PadButtonUp,
    PadAxis,
    // Virtual input written by a script: an axis value (device layer) and button presses.
    AxisValue,
    ButtonDown,
    ButtonUp,
    Focus,
    Pause,
    Quit,
};

// One thing that happened at an input device or to the application, in platform-neutral form. The
// platform layer, scripts and tests all feed the input module with these, and the recorder writes them.
// Mouse buttons are keys (KeyCode::Mouse0...).
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    // The key code, gamepad button or axis, or the platform's id of a touch.
    int32_t code = 0;
    // Mouse and touch positions in pixels, origin at the bottom left.
    Vector2 position;
    // Mouse motion in pixels (up positive) or wheel notches (up and away positive).
    Vector2 delta;
    // Without a delta a mouse move's delta is its distance from the last known position.
    bool hasDelta = true;
    // An axis value, or 1 and 0 for focus and pause on and off.
    float value = 0.0f;
    // The virtual axis or button.
    std::string name;
};

}  // namespace engine::input
