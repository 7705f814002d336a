/*
 * Feeds raw events to the input module one frame at a time and checks what the static Input calls
 * report. Each test queues events, steps the engine once through Frame, then reads keys, mouse,
 * touches, pointer events, pad or application state. Most of the rules tested concern time: edges
 * and motion last a single frame, while held state stays until a release. The mouse also acts as a
 * finger, so several tests cover how it shares ids and phases with real touches.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/RawInput.h"
#include "InputTestSupport.h"

namespace engine::input {
namespace {

using testing::InputFixture;
using testing::Key;
using testing::MouseTo;
using testing::TouchAt;
using Type = InputEventType;

class InputTest : public ::testing::Test, public InputFixture {
protected:
    // Queues first, then steps, so the events are visible when it returns. Called without events
    // it runs a quiet frame, which is how the tests see edges and motion expire.
    void Frame(std::vector<InputEvent> events = {}) {
        input.Queue(events);
        engine.Step();
    }
};

TEST_F(InputTest, KeysReadHeldAndTheirEdgesForTheFrame) {
    Frame({Key(Type::KeyDown, KeyCode::W)});
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::anyKeyDown());
    // No new event: the key stays held, but its down edge belonged to the frame before.
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    Frame({Key(Type::KeyUp, KeyCode::W)});
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));

    // Pressed and released within one frame: both edges, not held.
    Frame({Key(Type::KeyDown, KeyCode::Keypad0), Key(Type::KeyUp, KeyCode::Keypad0)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Keypad0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Keypad0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Keypad0));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Keypad0));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Keypad0));
}

TEST_F(InputTest, TheMouseGivesItsPositionButtonsAndAxes) {
    // Gives the mouse a known place first, so the next frame starts from (100, 200).
    Frame({MouseTo(100, 200)});
    InputEvent move = MouseTo(110, 195);
    // This move carries its own delta, equal to the change in position.
    move.hasDelta = true;
    move.delta = {10, -5};
    InputEvent wheel;
    wheel.type = Type::MouseWheel;
    wheel.delta = {0, 2};
    Frame({move, wheel, Key(Type::KeyDown, KeyCode::Mouse1)});
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 110);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 195);
    // Mouse axes are a tenth of the pixels moved: 10 gives 1.0 and -5 gives -0.5. The wheel is
    // scaled alike, 2 giving 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    // A name that is not known reads as 0 instead of throwing, and a button number out of range
    // reads as not pressed.
    EXPECT_EQ(Input::GetAxisRaw("Unknown"), 0.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(99));
    // Motion and wheel are per frame, so without events they fall back to 0 although the pointer
    // stays where it was.
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, TheMouseStandsInForFingerZeroThroughItsPhases) {
    struct Step {
        std::vector<InputEvent> events;
        int count;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // The rows follow on from each other. A delta is measured from the previous frame's position,
    // not from the last event: two moves in the second frame, from (50, 60) to (58, 64), give (8,
    // 4) as one. The release frame still shows the finger, with its last motion of (2, 0); it is
    // gone one frame later.
    const std::vector<Step> steps = {
        {{MouseTo(50, 60), Key(Type::KeyDown, KeyCode::Mouse0)}, 1, TouchPhase::Began, {50, 60}, {0, 0}},
        {{MouseTo(55, 60), MouseTo(58, 64)}, 1, TouchPhase::Moved, {58, 64}, {8, 4}},
        {{}, 1, TouchPhase::Stationary, {58, 64}, {0, 0}},
        {{MouseTo(60, 64), Key(Type::KeyUp, KeyCode::Mouse0)}, 1, TouchPhase::Ended, {60, 64}, {2, 0}},
        {{}, 0, TouchPhase::Ended, {}, {}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        Frame(steps[i].events);
        ASSERT_EQ(Input::touchCount(), steps[i].count) << "frame " << i + 1;
        // With no touch there is nothing to read, and GetTouch would throw.
        if (steps[i].count == 0) {
            continue;
        }
        const Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.phase, steps[i].phase) << "frame " << i + 1;
        EXPECT_EQ(touch.position, steps[i].position) << "frame " << i + 1;
        EXPECT_EQ(touch.deltaPosition, steps[i].delta) << "frame " << i + 1;
    }
    // The last row left no touch, so index 0 is out of range.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ATapWithinOneFrameBeginsThenEndsInTheNext) {
    // Unlike a key, a touch has one phase per frame, so it cannot show beginning and end together.
    // The end is held back to the next frame; otherwise a game would miss the tap or never see it
    // begin.
    Frame({TouchAt(Type::TouchDown, 7, 10, 10), TouchAt(Type::TouchUp, 7, 12, 10)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersTakeTheLowestFreeIdAndQuickTapsCount) {
    // Source ids such as 100 are not passed on: fingers are numbered from 0 in order of arrival.
    Frame({TouchAt(Type::TouchDown, 100, 10, 10), TouchAt(Type::TouchDown, 101, 500, 500)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The lifted finger still shows as ended in this frame; the quiet frame after it drops the
    // touch and frees id 0.
    Frame({TouchAt(Type::TouchUp, 100, 10, 10)});
    Frame();
    // The first finger's id is free again; a touch close by and soon after is a double tap.
    Frame({TouchAt(Type::TouchDown, 102, 12, 11)});
    // Index and finger id are different things. The newcomer takes the free id 0 but comes after
    // the older finger in the list, so it is at index 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    // (12, 11) is close enough to the earlier tap at (10, 10) to count as its second.
    EXPECT_EQ(Input::GetTouch(1).tapCount, 2);
    // Far away it starts a new count.
    Frame({TouchAt(Type::TouchUp, 102, 12, 11)});
    // By now the finger lifted in the last frame has left the list, so the new one is at index 1
    // again.
    Frame({TouchAt(Type::TouchDown, 103, 900, 900)});
    EXPECT_EQ(Input::GetTouch(1).tapCount, 1);
}

TEST_F(InputTest, TouchesAreBoundedAsOnAPhoneAndAFingerBeyondThemIsIgnored) {
    std::vector<InputEvent> downs;
    for (int32_t source = 0; source < 10000; ++source) {
        // Source 1000 + n becomes finger n for as long as there is room, which the checks below
        // rely on.
        downs.push_back(TouchAt(Type::TouchDown, 1000 + source, 10, 10));
    }
    Frame(downs);
    ASSERT_EQ(Input::touchCount(), RawInput::kMaxTouches);
    // The last place in the list holds the highest id, so ids were given without gaps.
    EXPECT_EQ(Input::GetTouch(RawInput::kMaxTouches - 1).fingerId, RawInput::kMaxTouches - 1);
    // A finger that found no room moves and lifts without a touch; a lifted one makes room for the next.
    Frame({TouchAt(Type::TouchMove, 1000 + RawInput::kMaxTouches, 20, 20), TouchAt(Type::TouchUp, 1003, 10, 10),
           TouchAt(Type::TouchUp, 1000 + RawInput::kMaxTouches, 20, 20)});
    // The count has not dropped yet: source 1003 is in its ended frame and still takes up a place.
    // The finger without room adds nothing.
    EXPECT_EQ(Input::touchCount(), RawInput::kMaxTouches);
    Frame({TouchAt(Type::TouchDown, 5, 30, 30)});
    ASSERT_EQ(Input::touchCount(), RawInput::kMaxTouches);
    // Source 1003 was finger 3, so its id is the only free one, and the new touch joins at the end
    // of the list.
    EXPECT_EQ(Input::GetTouch(RawInput::kMaxTouches - 1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(RawInput::kMaxTouches - 1).position, Vector2(30, 30));
}

TEST_F(InputTest, PointerEventsFollowTouchesAndTheMouse) {
    // Pointer events keep every step of the frame in order, where a touch folds them into one
    // phase. Here a whole click fits in one frame.
    Frame({MouseTo(5, 5), Key(Type::KeyDown, KeyCode::Mouse0), MouseTo(7, 5), Key(Type::KeyUp, KeyCode::Mouse0)});
    const std::vector<PointerEvent>& events = Input::pointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, PointerEventType::Move);
    // Before the press the mouse only hovers and has its own pointer id; once pressed it moves as
    // finger 0.
    EXPECT_EQ(events[0].pointerId, PointerEvent::kHoverPointerId);
    EXPECT_EQ(events[1].type, PointerEventType::Down);
    EXPECT_EQ(events[1].pointerId, 0);
    EXPECT_EQ(events[2].type, PointerEventType::Move);
    // The delta is from the press at (5, 5) to (7, 5).
    EXPECT_EQ(events[2].delta, Vector2(2, 0));
    EXPECT_EQ(events[3].type, PointerEventType::Up);
    EXPECT_EQ(events[3].position, Vector2(7, 5));
    // The list covers one frame and is emptied even when nothing new arrives.
    Frame();
    EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(InputTest, ThePadReadsButtonsAndAxes) {
    using testing::Pad;
    // Pad events carry a plain number for the button or axis, hence the casts.
    Frame({Pad(Type::PadButtonDown, static_cast<int>(GamepadButton::A)),
           Pad(Type::PadAxis, static_cast<int>(GamepadAxis::LeftY), 0.75f)});
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.75f);
    Frame({Pad(Type::PadButtonUp, static_cast<int>(GamepadButton::A))});
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
}

TEST_F(InputTest, FocusPauseAndQuitReachTheApplication) {
    InputEvent focus;
    focus.type = Type::Focus;
    // For focus and pause the value is the new state: 0 means focus lost, 1 means paused.
    focus.value = 0.0f;
    InputEvent pause;
    pause.type = Type::Pause;
    pause.value = 1.0f;
    Frame({focus, pause});
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
    InputEvent quit;
    quit.type = Type::Quit;
    Frame({quit});
    // Quit only raises a request on the engine, which the owner of the loop can then read.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingHeld) {
    // Holds one of each kind: key, mouse button, touch and pad button. The mouse finger and the
    // touch make two.
    Frame({Key(Type::KeyDown, KeyCode::W), MouseTo(10, 10), Key(Type::KeyDown, KeyCode::Mouse0),
           TouchAt(Type::TouchDown, 4, 50, 50), testing::Pad(Type::PadButtonDown, 0)});
    ASSERT_EQ(Input::touchCount(), 2);
    // Lets the press edges and began phases pass, so what follows comes from the focus change
    // alone.
    Frame();
    InputEvent focus;
    focus.type = Type::Focus;
    // The value is left unset, which here acts as focus lost.
    Frame({focus});
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // Held input is let go with ordinary up edges, so code waiting for a release gets one even
    // though no up event came.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    ASSERT_EQ(Input::touchCount(), 2);
    // The mouse finger ends as with a normal button release, while the real touch is cancelled.
    // Both stay visible for this one frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ALockedCursorIsNoFinger) {
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_TRUE(Input::cursorVisible());
    Input::SetCursorLocked(true);
    Input::SetCursorVisible(false);
    EXPECT_TRUE(Input::cursorLocked());
    EXPECT_FALSE(Input::cursorVisible());
    // The press still counts as a mouse button, but makes neither a touch nor a pointer event
    // while the cursor is locked.
    Frame({MouseTo(10, 10), Key(Type::KeyDown, KeyCode::Mouse0)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::pointerEvents().empty());
    // The motion still drives the mouse axes.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);
}

}  // namespace
}  // namespace engine::input
