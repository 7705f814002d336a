/*
 * Presses the virtual button called Name while a pointer is down; m_pressed remembers the press,
 * so that OnDisable releases the button only if it is still pressed.
 */
#include "engine/input/PointerButton.h"

#include "engine/input/VirtualInput.h"

namespace engine::input {

void PointerButton::OnPointerDown(const PointerEvent& /*event*/) { SetDownState(); }

void PointerButton::OnPointerUp(const PointerEvent& /*event*/) { SetUpState(); }

void PointerButton::SetDownState() {
    VirtualInput::SetButtonDown(Name);
    m_pressed = true;
}

void PointerButton::SetUpState() {
    VirtualInput::SetButtonUp(Name);
    m_pressed = false;
}

void PointerButton::OnDisable() {
    if (m_pressed) {
        SetUpState();
    }
}

}  // namespace engine::input
