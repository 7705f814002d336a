/*
 * Answers static questions about the current frame's input by forwarding them to the raw device
 * state of the running engine's input module. Readers go through one helper that falls back to an
 * idle state, so they work before an engine or module exists. The two cursor setters instead ask
 * for the module itself, which adds it when there is none yet.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/input/InputModule.h"
#include "engine/input/RawInput.h"

namespace engine::input {
namespace {

// The idle state is static so that the returned reference stays valid whichever branch is taken.
const RawInput& State() {
    // Read when no input module runs: everything idle.
    static const RawInput idle;
    const InputModule* module = InputModule::Find();
    return module != nullptr ? module->raw() : idle;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::anyKey() { return State().anyKey(); }
bool Input::anyKeyDown() { return State().anyKeyDown(); }

bool Input::GetMouseButton(int button) {
    // The range check comes first, so a number outside 0 to kMouseButtonCount - 1 reads as not
    // pressed and never reaches the key conversion.
    return button >= 0 && button < kMouseButtonCount && State().GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtonCount && State().GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtonCount && State().GetKeyUp(MouseButtonKey(button));
}

Vector3 Input::mousePosition() {
    const Vector2 position = State().mousePosition();
    return {position.x, position.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() { return State().mouseScrollDelta(); }

float Input::GetAxisRaw(std::string_view axisName) { return State().MouseAxis(axisName).value_or(0.0f); }

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& list = State().touches();
    // The negative test must precede the cast, since -1 as size_t would be a huge number. With two
    // touches, indices 0 and 1 pass and 2 throws.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        throw std::out_of_range("Touch index " + std::to_string(index) + " is out of bounds; there are " +
                                std::to_string(list.size()) + " touches.");
    }
    return list[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches(); }
const std::vector<PointerEvent>& Input::pointerEvents() { return State().pointerEvents(); }

bool Input::GetGamepadButton(GamepadButton button) { return State().GetGamepadButton(button); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return State().GetGamepadButtonDown(button); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return State().GetGamepadButtonUp(button); }
float Input::GetGamepadAxis(GamepadAxis axis) { return State().GetGamepadAxis(axis); }

bool Input::cursorLocked() { return State().cursorLocked(); }
bool Input::cursorVisible() { return State().cursorVisible(); }
// Uses Instance() rather than Find(), because a write needs a real module to hold it.
void Input::SetCursorLocked(bool locked) { InputModule::Instance().SetCursorLocked(locked); }
void Input::SetCursorVisible(bool visible) { InputModule::Instance().SetCursorVisible(visible); }

}  // namespace engine::input
