/*
 * Checks that events in SDL's own queue turn into the engine's key, touch, mouse, focus and quit
 * state. Each test pushes hand-made events, runs engine.Step() so that the engine takes them in,
 * and then reads the result through Input, Application or the engine. Nothing shows before that
 * step, and several events pushed together count as one frame's input.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "InputTestSupport.h"

namespace engine::input {
namespace {

// SDL's event queue without a window: pushed events reach the input layer as the platform's would,
// with no emulation of their own.
class SdlEventSourceTest : public ::testing::Test, public testing::InputFixture {
protected:
    // The base classes are built first and destroyed last, so SDL starts after the engine exists
    // and quits before it goes.
    SdlEventSourceTest() { initialised = SDL_Init(SDL_INIT_EVENTS) == 0; }
    ~SdlEventSourceTest() override { SDL_Quit(); }

    // A failed ASSERT leaves only Push, not the calling test. SDL copies the event into its queue,
    // so this local may go.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        return event;
    }
    static SDL_Event FingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event MouseButton(Uint32 type, Uint32 which) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        return event;
    }

    bool initialised = false;
};

TEST_F(SdlEventSourceTest, KeysArriveOnceAndRepeatsAreIgnored) {
    ASSERT_TRUE(initialised) << SDL_GetError();
    Push(KeyEvent(SDL_KEYDOWN, SDLK_o));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_KP_PERIOD));
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::KeypadPeriod));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_o, 1));
    engine.Step();
    // The repeat is no second press, yet the key stays held because no key-up came.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::O));
    EXPECT_TRUE(Input::GetKey(KeyCode::O));
    // The device's back key is Escape.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(SdlEventSourceTest, SyntheticEventsOfTouchAndMouseAreDropped) {
    ASSERT_TRUE(initialised) << SDL_GetError();
    // Touch's stand-in mouse press and the mouse's stand-in finger: neither counts.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));
    Push(FingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    engine.Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);

    // A real finger: SDL's large ids become small ones, positions become pixels from the bottom left.
    Push(FingerEvent(SDL_FINGERDOWN, 3, 987654321, 0.0f, 0.0f));
    Push(FingerEvent(SDL_FINGERDOWN, 3, 123456789, 1.0f, 1.0f));
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Small ids follow arrival, not size: 987654321 came first and gets 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // SDL counts y from the top, so its (0, 0) is the top left: row 1079 when a 1080-row screen is
    // counted from the bottom. The far corner (1, 1) lands on the last pixel, (1919, 0), not one
    // past it.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 1079));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(1919, 0));

    // A real mouse press stands in for a finger.
    Push(FingerEvent(SDL_FINGERUP, 3, 987654321, 0.0f, 0.0f));
    Push(FingerEvent(SDL_FINGERUP, 3, 123456789, 1.0f, 1.0f));
    engine.Step();
    // A further frame without finger events, so that the one touch counted below can only be the
    // mouse's.
    engine.Step();
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 0));
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(SdlEventSourceTest, QuitAndFocusReachTheApplication) {
    ASSERT_TRUE(initialised) << SDL_GetError();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    engine.Step();
    EXPECT_FALSE(Application::isFocused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    engine.Step();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace engine::input
