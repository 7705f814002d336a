#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"

namespace engine::input {

// The state of the devices in the current frame: keys and mouse buttons held and their edges, the
// mouse, the touches, the gamepad and the pointer events of the frame. Edges hold for the whole frame
// in which their events were applied; a press and release within one frame reads as went down and
// went up, and not held.
class RawInput {
public:
    // The engine's mouse axes read the motion of the frame times this (per pixel, per wheel notch).
    static constexpr float kMouseSensitivity = 0.1f;
    // As a phone's screen: at most this many touches in the list (those lifted in the frame included);
    // a finger beyond them is ignored for its whole life, so that every touch costs the same.
    static constexpr int kMaxTouches = 10;

    // Starts a frame at `now` seconds: clears the edges, the mouse motion and the pointer events;
    // fingers lifted in the last frame leave the touch list.
    void BeginFrame(double now);
    // Applies one device event (the types up to PadAxis); others are ignored.
    void Apply(const InputEvent& event);
    // The window lost focus: it will not hear of releases any more, so everything held lets go now
    // (with its went-up edges) and fingers are canceled.
    void ReleaseAll();

    bool GetKey(KeyCode key) const { return Test(m_held, key); }
    bool GetKeyDown(KeyCode key) const { return Test(m_down, key); }
    bool GetKeyUp(KeyCode key) const { return Test(m_up, key); }
    bool anyKey() const { return m_held.any(); }
    bool anyKeyDown() const { return m_down.any(); }

    Vector2 mousePosition() const { return m_mousePosition; }
    Vector2 mouseDelta() const { return m_mouseDelta; }
    Vector2 mouseScrollDelta() const { return m_scroll; }
    // "Mouse X", "Mouse Y" and "Mouse ScrollWheel"; nothing for other names.
    std::optional<float> MouseAxis(std::string_view name) const;

    const std::vector<Touch>& touches() const { return m_touches; }
    const std::vector<PointerEvent>& pointerEvents() const { return m_pointerEvents; }

    bool GetGamepadButton(GamepadButton button) const { return m_padHeld.test(Index(button)); }
    bool GetGamepadButtonDown(GamepadButton button) const { return m_padDown.test(Index(button)); }
    bool GetGamepadButtonUp(GamepadButton button) const { return m_padUp.test(Index(button)); }
    float GetGamepadAxis(GamepadAxis axis) const { return m_padAxes[static_cast<size_t>(axis)]; }

    bool cursorLocked() const { return m_cursorLocked; }
    bool cursorVisible() const { return m_cursorVisible; }
    void SetCursorLocked(bool locked) { m_cursorLocked = locked; }
    void SetCursorVisible(bool visible) { m_cursorVisible = visible; }

    // The mouse's first button stands in for a finger (on by default; desktop has no touch screen),
    // except while the cursor is locked: then it points at nothing on the screen.
    bool mouseAsTouch = true;

private:
    using KeySet = std::bitset<kKeyCodeLimit>;
    using PadSet = std::bitset<kGamepadButtonCount>;

    // A touch and what the list does not show: where it comes from and where it was a frame ago.
    struct Finger {
        int32_t source = 0;
        Vector2 lastFramePosition;
        // Lifted in the frame it touched: it reads Began now and Ended in the next frame.
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
    };
    // Where and when the last finger lifted, to count taps.
    struct LastTap {
        Vector2 position;
        double time = -1.0;
        int count = 0;
    };

    // Inline: the mapping asks for a few dozen keys a frame.
    static bool Test(const KeySet& set, KeyCode key) {
        const auto index = static_cast<int32_t>(key);
        return index > 0 && index < kKeyCodeLimit && set.test(static_cast<size_t>(index));
    }
    static size_t Index(GamepadButton button) { return static_cast<size_t>(button); }

    void Press(KeyCode key);
    void Release(KeyCode key);
    void MoveMouse(const InputEvent& event);
    void PressPad(int32_t code, bool down);
    void TouchDown(int32_t source, Vector2 position);
    void TouchMove(int32_t source, Vector2 position);
    void TouchEnd(int32_t source, Vector2 position, TouchPhase phase);
    int FindFinger(int32_t source) const;
    int FreeFingerId() const;
    int TapCount(Vector2 position) const;
    void Point(PointerEventType type, int pointerId, Vector2 position, Vector2 delta);

    KeySet m_held, m_down, m_up;
    Vector2 m_mousePosition, m_mouseDelta, m_scroll;
    std::vector<Touch> m_touches;
    std::vector<Finger> m_fingers;
    LastTap m_lastTap;
    double m_now = 0.0;
    std::vector<PointerEvent> m_pointerEvents;
    PadSet m_padHeld, m_padDown, m_padUp;
    std::array<float, kGamepadAxisCount> m_padAxes{};
    bool m_cursorLocked = false;
    bool m_cursorVisible = true;
};

}  // namespace engine::input
