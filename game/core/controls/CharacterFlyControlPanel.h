/*
 * Gives flying its own panel type while sharing the opening and closing of the on-foot panel
 * through CharacterControls. It derives from ControlPanel directly, so a lookup for
 * CharacterControlPanel does not match it.
 */
#pragma once

#include "game/core/controls/CharacterControlPanel.h"

namespace Game::GlobalComponent {

// The flying panel: the same three controls as on foot.
class CharacterFlyControlPanel : public ControlPanel {
    ENGINE_COMPONENT(CharacterFlyControlPanel)

public:
    CharacterFlyControlPanel() = default;
    CharacterFlyControlPanel(const CharacterFlyControlPanel& other) = default;

    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<TouchPad> RotatePad;
    engine::Ref<Joystick> MoveJoystick;

    // The references are dereferenced unchecked, so all three must be assigned before the panel
    // opens or closes.
    void OnOpen() override { CharacterControls::Open(*AimJoystick, *RotatePad, *MoveJoystick); }
    void OnClose() override { CharacterControls::Close(*AimJoystick, *RotatePad, *MoveJoystick); }
};

}  // namespace Game::GlobalComponent
