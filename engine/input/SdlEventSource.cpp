/*
 * Turns SDL events into the engine's own input events. Poll starts the controllers on its first
 * run with SDL up, then drains SDL's queue; Translate handles each event itself or passes it to
 * the helper for its kind, and at most one engine event is appended to the caller's list.
 * Positions leave here in screen pixels with the origin at the bottom left. State holds what must
 * outlast one call: the open controllers and the fingers now down.
 */
#include "engine/input/SdlEventSource.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"

namespace engine::input {
namespace {

std::optional<KeyCode> KeyFromSdl(SDL_Keycode sym) {
    if (sym > 0 && sym < 128) {
        // Below 128 the SDL value is used as the KeyCode value unchanged, so the two enums must
        // agree there; the name table then filters out numbers that are no key. Delete, 127 in
        // SDL, comes through here and not through the switch.
        const auto key = static_cast<KeyCode>(sym);
        return KeyCodeName(key) != "None" ? std::optional(key) : std::nullopt;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        // Needs F1 to F12 to be consecutive in both enums: SDLK_F3 lies 2 past SDLK_F1 and becomes
        // F1 + 2.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    }
    switch (sym) {
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_1: return KeyCode::Keypad1;
        case SDLK_KP_2: return KeyCode::Keypad2;
        case SDLK_KP_3: return KeyCode::Keypad3;
        case SDLK_KP_4: return KeyCode::Keypad4;
        case SDLK_KP_5: return KeyCode::Keypad5;
        case SDLK_KP_6: return KeyCode::Keypad6;
        case SDLK_KP_7: return KeyCode::Keypad7;
        case SDLK_KP_8: return KeyCode::Keypad8;
        case SDLK_KP_9: return KeyCode::Keypad9;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RGUI: return KeyCode::RightCommand;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        case SDLK_PRINTSCREEN: return KeyCode::Print;
        case SDLK_MENU: return KeyCode::Menu;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_CLEAR: return KeyCode::Clear;
        // The device's back key is Escape to the game.
        case SDLK_AC_BACK: return KeyCode::Escape;
        default: return std::nullopt;
    }
}

// SDL counts the middle button as 2 and the right one as 3, while here right is 1 and middle is 2,
// so subtracting one would swap them.
std::optional<int> MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return std::nullopt;
    }
}

// Window points to screen pixels (the two differ on high-density displays), origin bottom left.
struct WindowScale {
    float x = 1.0f;
    float y = 1.0f;
    // In window points once the window is known, since Position flips y before it scales.
    int height = 0;

    static WindowScale Of(Uint32 windowId) {
        WindowScale scale;
        scale.height = Screen::height();
        int width = 0;
        int height = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            SDL_GetWindowSize(window, &width, &height);
        }
        // With no window, or one of zero size, the scale stays 1 and the height is the screen's,
        // which also avoids dividing by zero.
        if (width > 0 && height > 0) {
            scale.x = static_cast<float>(Screen::width()) / static_cast<float>(width);
            scale.y = static_cast<float>(Screen::height()) / static_cast<float>(height);
            scale.height = height;
        }
        return scale;
    }
    Vector2 Position(int x, int y) const {
        // The - 1 puts the bottom row at 0. For a window of 800 by 600 on a 1600 by 1200 screen,
        // the point (100, 50) becomes x = 100 * 2 = 200 and y = (600 - 1 - 50) * 2 = 1098.
        return {static_cast<float>(x) * this->x, static_cast<float>(height - 1 - y) * this->y};
    }
    Vector2 Motion(int dx, int dy) const { return {static_cast<float>(dx) * x, static_cast<float>(-dy) * y}; }
};

// Sint16 reaches -32768, which divides to slightly less than -1; the clamp brings it back into
// range.
float StickValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

InputEvent Event(InputEventType type, int32_t code = 0) {
    InputEvent event;
    event.type = type;
    event.code = code;
    return event;
}

}  // namespace

struct SdlEventSource::State {
    // Set even when the start fails, so Poll tries once and not on each call.
    bool controllersTried = false;
    bool controllersStarted = false;
    // Keyed by instance id, which is what the removal event carries.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // SDL's (device, finger) ids to the small non-negative ids the input layer sees.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int32_t> fingers;
    int32_t nextFinger = 0;

    void StartControllers();
    void StopControllers();
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void TranslateWindow(const SDL_WindowEvent& e, std::vector<InputEvent>& out) const;
    void TranslateFinger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out);
    void TranslateController(const SDL_Event& e, std::vector<InputEvent>& out);
};

void SdlEventSource::State::StartControllers() {
    controllersTried = true;
    // Controllers already plugged in arrive as device-added events.
    controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Undoes StartControllers. A second call does nothing, as the flag is cleared at the end.
void SdlEventSource::State::StopControllers() {
    if (!controllersStarted) {
        return;
    }
    // After SDL_Quit the controllers are gone already and must not be closed again.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (const auto& [id, controller] : controllers) {
            SDL_GameControllerClose(controller);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    controllers.clear();
    controllersStarted = false;
}

void SdlEventSource::State::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(Event(InputEventType::Quit));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: {
            InputEvent pause = Event(InputEventType::Pause);
            pause.value = e.type == SDL_APP_WILLENTERBACKGROUND ? 1.0f : 0.0f;
            out.push_back(pause);
            break;
        }
        case SDL_WINDOWEVENT:
            TranslateWindow(e.window, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL repeat its down event; those repeats are not new presses.
            if (e.key.repeat == 0) {
                if (const auto key = KeyFromSdl(e.key.keysym.sym)) {
                    const auto type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                    out.push_back(Event(type, static_cast<int32_t>(*key)));
                }
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as mouse events; the finger events already cover it, so
            // these copies are dropped to avoid counting one touch twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                const WindowScale scale = WindowScale::Of(e.motion.windowID);
                InputEvent move = Event(InputEventType::MouseMove);
                move.position = scale.Position(e.motion.x, e.motion.y);
                move.delta = scale.Motion(e.motion.xrel, e.motion.yrel);
                out.push_back(move);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                if (const auto button = MouseButtonFromSdl(e.button.button)) {
                    const auto type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                    out.push_back(Event(type, static_cast<int32_t>(MouseButtonKey(*button))));
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports its values with the opposite sign, so they are turned
                // back.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                InputEvent wheel = Event(InputEventType::MouseWheel);
                wheel.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
                out.push_back(wheel);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The reverse case: touches that SDL makes from the mouse are skipped, because
            // RawInput makes its own finger from Mouse0.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                TranslateFinger(e.tfinger, out);
            }
            break;
        default:
            TranslateController(e, out);
            break;
    }
}

void SdlEventSource::State::TranslateWindow(const SDL_WindowEvent& e, std::vector<InputEvent>& out) const {
    if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        InputEvent focus = Event(InputEventType::Focus);
        focus.value = e.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1.0f : 0.0f;
        out.push_back(focus);
    }
}

// A finger gets its id when it goes down, keeps it through its moves and loses it when it lifts.
// Moves and lifts of a finger that was not seen going down are dropped.
void SdlEventSource::State::TranslateFinger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out) {
    const auto key = std::make_pair(e.touchId, e.fingerId);
    auto it = fingers.find(key);
    if (e.type == SDL_FINGERDOWN && it == fingers.end()) {
        it = fingers.emplace(key, nextFinger).first;
        // Wraps before the int could overflow, so ids stay non-negative and can't meet RawInput's
        // negative id for the mouse.
        nextFinger = nextFinger == INT32_MAX ? 0 : nextFinger + 1;
    }
    if (it == fingers.end()) {
        return;
    }
    InputEvent event = Event(e.type == SDL_FINGERDOWN   ? InputEventType::TouchDown
                             : e.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                      : InputEventType::TouchMove,
                             it->second);
    // SDL normalises to 0..1 over the window's pixels, first to last.
    const auto width = static_cast<float>(Screen::width() - 1);
    const auto height = static_cast<float>(Screen::height() - 1);
    // On a 1080 by 1920 screen, e.x 0.5 and e.y 0.25 give (539.5, 1439.25); e.y 1 is the bottom
    // edge and gives 0.
    event.position = {e.x * width, (1.0f - e.y) * height};
    out.push_back(event);
    if (e.type == SDL_FINGERUP) {
        // Only after the event has taken its code, since erasing makes the iterator invalid.
        fingers.erase(it);
    }
}

void SdlEventSource::State::TranslateController(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while in the removal below it is an instance id, so
            // the map key has to be asked from the opened controller.
            if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (!controllers.emplace(id, controller).second) {
                    // The controller was already open; SDL counts opens, so this close only gives
                    // back the extra one.
                    SDL_GameControllerClose(controller);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto it = controllers.find(e.cdevice.which); it != controllers.end()) {
                SDL_GameControllerClose(it->second);
                controllers.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < kGamepadButtonCount) {
                const auto type =
                    e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::PadButtonDown : InputEventType::PadButtonUp;
                // SDL's button number goes out unchanged as the code, so GamepadButton has to
                // follow SDL's order.
                out.push_back(Event(type, e.cbutton.button));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis < kGamepadAxisCount) {
                InputEvent axis = Event(InputEventType::PadAxis, e.caxis.axis);
                const bool vertical = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
                // SDL's sticks read down as positive; the game's up.
                axis.value = vertical ? -StickValue(e.caxis.value) : StickValue(e.caxis.value);
                out.push_back(axis);
            }
            break;
        default:
            break;
    }
}

SdlEventSource::SdlEventSource() : m_state(std::make_unique<State>()) {}

// Written here because destroying m_state needs the full State type. State has no destructor that
// closes the controllers, so they are stopped before it goes.
SdlEventSource::~SdlEventSource() { m_state->StopControllers(); }

// SDL_WasInit returns the bits that are up, so one of the two is enough.
bool SdlEventSource::Available() { return SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0; }

void SdlEventSource::Poll(std::vector<InputEvent>& out) {
    if (!Available()) {
        return;
    }
    if (!m_state->controllersTried) {
        m_state->StartControllers();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        m_state->Translate(event, out);
    }
}

// A locked cursor uses relative mode, in which SDL hides the cursor and keeps reporting motion;
// `visible` matters only while unlocked.
void SdlEventSource::ApplyCursor(bool locked, bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine::input
