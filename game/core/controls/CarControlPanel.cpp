/*
 * Applies one on or off state to the joysticks and joy pads found below the panel.
 */
#include "game/core/controls/CarControlPanel.h"

#include "game/core/controls/JoyPad.h"
#include "game/core/controls/Joystick.h"

namespace Game::GlobalComponent {

void CarControlPanel::SetControlsEnabled(bool enabled) const {
    // The search runs at each call, and true includes inactive children, so switched-off controls
    // are found again.
    for (const engine::Ref<Joystick>& joystick : GetComponentsInChildren<Joystick>(true))
        joystick->SetEnabled(enabled);
    for (const engine::Ref<JoyPad>& joyPad : GetComponentsInChildren<JoyPad>(true))
        joyPad->SetEnabled(enabled);
}

}  // namespace Game::GlobalComponent
