#include "engine/input/RawInput.h"

#include <algorithm>
#include <bitset>
#include <limits>

#include "engine/core/Screen.h"

namespace engine::input {
namespace {

// The mouse standing in for a finger; platform touch ids are never negative.
constexpr int32_t kMouseSource = std::numeric_limits<int32_t>::min();
// A new touch continues a tap series when it comes this soon after the last lift...
constexpr double kMultiTapSeconds = 0.3;
// ...and this close to it, as a fraction of the shorter screen side.
constexpr float kMultiTapDistance = 0.05f;

}  // namespace

// Motion is summed over the frame, so 30 pixels to the right read as about 3.0 whether they came
// in one event or in ten.
std::optional<float> RawInput::MouseAxis(std::string_view name) const {
    if (name == "Mouse X") {
        return m_mouseDelta.x * kMouseSensitivity;
    }
    if (name == "Mouse Y") {
        return m_mouseDelta.y * kMouseSensitivity;
    }
    if (name == "Mouse ScrollWheel") {
        return m_scroll.y * kMouseSensitivity;
    }
    return std::nullopt;
}

void RawInput::BeginFrame(double now) {
    m_now = now;
    m_down.reset();
    m_up.reset();
    m_padDown.reset();
    m_padUp.reset();
    m_mouseDelta = Vector2::zero();
    m_scroll = Vector2::zero();
    m_pointerEvents.clear();

    // Compacts both lists in place: entries still down slide forward over those that ended,
    // keeping their order and their shared index.
    size_t kept = 0;
    for (size_t i = 0; i < m_touches.size(); ++i) {
        Touch touch = m_touches[i];
        Finger finger = m_fingers[i];
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            continue;
        }
        touch.deltaPosition = Vector2::zero();
        // A tap inside one frame read as Began then; now it shows its stored end phase for this
        // frame, and the next BeginFrame drops it.
        touch.phase = finger.endPending ? finger.pendingPhase : TouchPhase::Stationary;
        finger.lastFramePosition = touch.position;
        m_touches[kept] = touch;
        m_fingers[kept] = finger;
        ++kept;
    }
    m_touches.resize(kept);
    m_fingers.resize(kept);
}

void RawInput::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::KeyDown:
            Press(static_cast<KeyCode>(event.code));
            break;
        case InputEventType::KeyUp:
            Release(static_cast<KeyCode>(event.code));
            break;
        case InputEventType::MouseMove:
            MoveMouse(event);
            break;
        case InputEventType::MouseWheel:
            m_scroll += event.delta;
            break;
        case InputEventType::TouchDown:
            TouchDown(event.code, event.position);
            break;
        case InputEventType::TouchMove:
            TouchMove(event.code, event.position);
            break;
        case InputEventType::TouchUp:
            TouchEnd(event.code, event.position, TouchPhase::Ended);
            break;
        case InputEventType::TouchCancel:
            TouchEnd(event.code, event.position, TouchPhase::Canceled);
            break;
        case InputEventType::PadButtonDown:
            PressPad(event.code, true);
            break;
        case InputEventType::PadButtonUp:
            PressPad(event.code, false);
            break;
        case InputEventType::PadAxis:
            if (event.code >= 0 && event.code < kGamepadAxisCount) {
                m_padAxes[static_cast<size_t>(event.code)] = event.value;
            }
            break;
        default:
            break;
    }
}

void RawInput::ReleaseAll() {
    for (int32_t code = 1; code < kKeyCodeLimit; ++code) {
        Release(static_cast<KeyCode>(code));
    }
    for (int32_t code = 0; code < kGamepadButtonCount; ++code) {
        PressPad(code, false);
    }
    m_padAxes.fill(0.0f);
    // TouchEnd marks entries and removes none, so the indexes stay valid during the loop.
    for (size_t i = 0; i < m_fingers.size(); ++i) {
        TouchEnd(m_fingers[i].source, m_touches[i].position, TouchPhase::Canceled);
    }
}

void RawInput::Press(KeyCode key) {
    const auto index = static_cast<int32_t>(key);
    // A key already held is ignored, so repeated downs give one edge.
    if (index <= 0 || index >= kKeyCodeLimit || m_held.test(static_cast<size_t>(index))) {
        return;
    }
    m_held.set(static_cast<size_t>(index));
    m_down.set(static_cast<size_t>(index));
    if (key == KeyCode::Mouse0 && mouseAsTouch && !m_cursorLocked) {
        TouchDown(kMouseSource, m_mousePosition);
    }
}

void RawInput::Release(KeyCode key) {
    const auto index = static_cast<int32_t>(key);
    if (index <= 0 || index >= kKeyCodeLimit || !m_held.test(static_cast<size_t>(index))) {
        return;
    }
    m_held.reset(static_cast<size_t>(index));
    m_up.set(static_cast<size_t>(index));
    // Not tied to mouseAsTouch or the cursor lock: a finger begun before either changed must still
    // lift. Without such a finger TouchEnd does nothing.
    if (key == KeyCode::Mouse0) {
        TouchEnd(kMouseSource, m_mousePosition, TouchPhase::Ended);
    }
}

void RawInput::MoveMouse(const InputEvent& event) {
    // Taken before m_mousePosition is overwritten, or the difference would be zero.
    const Vector2 delta = event.hasDelta ? event.delta : event.position - m_mousePosition;
    m_mousePosition = event.position;
    m_mouseDelta += delta;
    if (FindFinger(kMouseSource) >= 0) {
        TouchMove(kMouseSource, m_mousePosition);
    } else if (!m_cursorLocked) {
        Point(PointerEventType::Move, PointerEvent::kHoverPointerId, m_mousePosition, delta);
    }
}

void RawInput::PressPad(int32_t code, bool down) {
    if (code < 0 || code >= kGamepadButtonCount) {
        return;
    }
    const auto index = static_cast<size_t>(code);
    if (m_padHeld.test(index) == down) {
        return;
    }
    m_padHeld.set(index, down);
    (down ? m_padDown : m_padUp).set(index);
}

// Gives the index of the source's live touch, or -1. Lifted touches stay in the list until a later
// BeginFrame, so they are skipped here; a source that touches again in the same frame thus gets a
// new entry.
int RawInput::FindFinger(int32_t source) const {
    for (size_t i = 0; i < m_fingers.size(); ++i) {
        const TouchPhase phase = m_touches[i].phase;
        const bool lifted = phase == TouchPhase::Ended || phase == TouchPhase::Canceled || m_fingers[i].endPending;
        if (m_fingers[i].source == source && !lifted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Picks the lowest id not in the list: with 0 and 2 taken it gives 1. A lifted touch keeps its id
// until it leaves the list.
int RawInput::FreeFingerId() const {
    // Ids run from 0 to kMaxTouches - 1, and the list holds fewer touches when a finger comes down.
    std::bitset<kMaxTouches> used;
    for (const Touch& touch : m_touches) {
        used.set(static_cast<size_t>(touch.fingerId));
    }
    int id = 0;
    while (used.test(static_cast<size_t>(id))) {
        ++id;
    }
    return id;
}

int RawInput::TapCount(Vector2 position) const {
    // On a 1080 by 1920 screen the reach is 54 pixels: a touch 0.2 seconds after a first tap and
    // 40 pixels away counts 2, one 60 pixels away counts 1.
    const float side = static_cast<float>(std::min(Screen::width(), Screen::height()));
    const bool soon = m_lastTap.time >= 0.0 && m_now - m_lastTap.time <= kMultiTapSeconds;
    const bool near = Vector2::Distance(position, m_lastTap.position) <= side * kMultiTapDistance;
    return soon && near ? m_lastTap.count + 1 : 1;
}

void RawInput::TouchDown(int32_t source, Vector2 position) {
    if (FindFinger(source) >= 0) {
        TouchMove(source, position);
        return;
    }
    if (m_touches.size() >= static_cast<size_t>(kMaxTouches)) {
        return;
    }
    Touch touch;
    touch.fingerId = FreeFingerId();
    touch.position = position;
    touch.phase = TouchPhase::Began;
    touch.tapCount = TapCount(position);
    m_touches.push_back(touch);
    m_fingers.push_back(Finger{source, position, false, TouchPhase::Ended});
    Point(PointerEventType::Down, touch.fingerId, position, Vector2::zero());
}

void RawInput::TouchMove(int32_t source, Vector2 position) {
    const int index = FindFinger(source);
    if (index < 0) {
        return;
    }
    Touch& touch = m_touches[static_cast<size_t>(index)];
    const Vector2 step = position - touch.position;
    touch.position = position;
    // Began has to last the whole frame, so a move then changes only the position. Later,
    // deltaPosition is measured from the frame's start: x going 10, 13, 18 gives 8, while the
    // pointer events carry 3 and 5.
    if (touch.phase != TouchPhase::Began) {
        touch.phase = TouchPhase::Moved;
        touch.deltaPosition = position - m_fingers[static_cast<size_t>(index)].lastFramePosition;
    }
    Point(PointerEventType::Move, touch.fingerId, position, step);
}

void RawInput::TouchEnd(int32_t source, Vector2 position, TouchPhase phase) {
    const int index = FindFinger(source);
    if (index < 0) {
        return;
    }
    Touch& touch = m_touches[static_cast<size_t>(index)];
    Finger& finger = m_fingers[static_cast<size_t>(index)];
    touch.position = position;
    // Ending at once would overwrite Began before anyone could read it; the Up pointer event below
    // still goes out now.
    if (touch.phase == TouchPhase::Began) {
        finger.endPending = true;
        finger.pendingPhase = phase;
    } else {
        touch.phase = phase;
        touch.deltaPosition = touch.position - finger.lastFramePosition;
    }
    // A canceled touch is no tap and leaves the series as it was.
    if (phase == TouchPhase::Ended) {
        m_lastTap = LastTap{touch.position, m_now, touch.tapCount};
    }
    Point(PointerEventType::Up, touch.fingerId, touch.position, Vector2::zero());
}

void RawInput::Point(PointerEventType type, int pointerId, Vector2 position, Vector2 delta) {
    m_pointerEvents.push_back(PointerEvent{type, pointerId, position, delta});
}

}  // namespace engine::input
