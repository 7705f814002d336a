#pragma once

#include <string>
#include <string_view>

#include "engine/input/VirtualAxis.h"
#include "engine/input/VirtualName.h"

namespace engine::input {

// The registry of named virtual axes and buttons that the on-screen controls, the desktop mapping and
// scripted input feed, and that the game reads its controls from.
//
// - An axis name is held by one registration at a time: a second registration of a taken name is
//   refused (and logged), and its handle writes nowhere. Removing the holder's handle frees the name;
//   removing a refused handle leaves the holder in place.
// - An axis reads the holder's value or what the keyboard, gamepad or a script wrote under that name,
//   whichever is larger in size; 0 when nothing writes it.
// - Buttons are set down and up by name; one never set down reads as up. Held, went-down and went-up
//   are latched when the frame starts (after the UI has had its pointer events) and hold for the whole
//   frame, in every update and physics step; a press and release within one frame reads as went down
//   once and went up. Presses made later in a frame show in the next one.
class VirtualInput {
public:
    static VirtualAxis RegisterAxis(std::string name);
    static bool AxisExists(std::string_view name);
    static void SetAxis(VirtualAxis& axis, float value);
    static void RemoveAxis(VirtualAxis& axis);
    static void SetDeviceAxis(std::string_view name, float value);

    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);

    static float GetAxis(std::string_view name);
    // The same as GetAxis: virtual axes are never smoothed.
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // The same reads for a reader that asks for the name every frame.
    static float GetAxis(const VirtualName& name);
    static bool GetButton(const VirtualName& name);
    static bool GetButtonDown(const VirtualName& name);
    static bool GetButtonUp(const VirtualName& name);
};

}  // namespace engine::input
