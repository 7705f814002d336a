#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"

namespace engine::input {

// Raw input of the current frame: keys, mouse, touches, gamepad and the pointer. Down and up are edges
// of this frame and hold through every update and physics step of it. Positions are in pixels with the
// origin at the bottom left. Without a running input module everything reads as idle.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // Wheel notches this frame, up and away positive.
    static Vector2 mouseScrollDelta();

    // The engine's axes "Mouse X", "Mouse Y" (the pointer's motion this frame, up positive) and
    // "Mouse ScrollWheel", 0.1 per pixel or notch; other names read 0.
    static float GetAxisRaw(std::string_view axisName);
    static float GetAxis(std::string_view axisName) { return GetAxisRaw(axisName); }

    static int touchCount();
    // The touch at that index of this frame's list; throws std::out_of_range past its end.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The pointer's events of this frame in order, for the UI toolkit.
    static const std::vector<PointerEvent>& pointerEvents();

    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);

    // The pointer locked to the window (relative motion only) and hidden; unlocking shows it again only
    // if it is meant to be visible.
    static bool cursorLocked();
    static void SetCursorLocked(bool locked);
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);
};

}  // namespace engine::input
