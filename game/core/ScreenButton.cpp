/*
 * Turns pointer presses into a named virtual button that goes down and up in pairs.
 */
#include "game/core/ScreenButton.h"

#include "engine/input/VirtualInput.h"

namespace Game::GlobalComponent {

void ScreenButton::OnPointerDown(engine::ui::PointerEventData& /*eventData*/) {
    engine::input::VirtualInput::SetButtonDown(ButtonName);
    m_pressed = true;
}

void ScreenButton::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) { Release(); }

void ScreenButton::Release() {
    // Pointer up and switching off both end here; the flag lets only the first of them send the
    // button up.
    if (!m_pressed)
        return;
    m_pressed = false;
    engine::input::VirtualInput::SetButtonUp(ButtonName);
}

}  // namespace Game::GlobalComponent
