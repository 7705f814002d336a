#pragma once

#include "engine/core/Ref.h"
#include "game/core/controls/ControlPanel.h"
#include "game/core/controls/JoyPad.h"
#include "game/core/controls/Joystick.h"
#include "game/core/controls/TouchPad.h"

namespace Game::GlobalComponent {

// Opening and closing the character's three controls, shared by the panels that carry them. The aim
// pad starts off: the look-controls switcher hands it the look pad's axis names while the player aims.
struct CharacterControls {
    static void Open(JoyPad& aimJoystick, TouchPad& rotatePad, Joystick& moveJoystick) {
        aimJoystick.SetEnabled(false);
        rotatePad.SetEnabled(true);
        moveJoystick.SetEnabled(true);
    }
    static void Close(JoyPad& aimJoystick, TouchPad& rotatePad, Joystick& moveJoystick) {
        aimJoystick.SetEnabled(false);
        rotatePad.SetEnabled(false);
        moveJoystick.SetEnabled(false);
    }
};

// The on-foot panel: move stick, look pad and the aim pad that replaces the look pad.
class CharacterControlPanel : public ControlPanel {
    ENGINE_COMPONENT(CharacterControlPanel)

public:
    CharacterControlPanel() = default;
    CharacterControlPanel(const CharacterControlPanel& other) = default;

    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<TouchPad> RotatePad;
    engine::Ref<Joystick> MoveJoystick;

    void OnOpen() override { CharacterControls::Open(*AimJoystick, *RotatePad, *MoveJoystick); }
    void OnClose() override { CharacterControls::Close(*AimJoystick, *RotatePad, *MoveJoystick); }
};

}  // namespace Game::GlobalComponent
