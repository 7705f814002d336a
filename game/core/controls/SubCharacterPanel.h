#pragma once

#include "game/core/controls/CharacterControlPanel.h"
#include "game/core/controls/SubPanel.h"

namespace Game {

// One of the character panel's sub-panels (on foot, flying), with the character's three controls.
class SubCharacterPanel : public GlobalComponent::SubPanel {
    ENGINE_COMPONENT(SubCharacterPanel)

public:
    SubCharacterPanel() = default;
    SubCharacterPanel(const SubCharacterPanel& other) = default;

    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<TouchPad> RotatePad;
    engine::Ref<Joystick> MoveJoystick;

    void OnOpen() override { GlobalComponent::CharacterControls::Open(*AimJoystick, *RotatePad, *MoveJoystick); }
    void OnClose() override { GlobalComponent::CharacterControls::Close(*AimJoystick, *RotatePad, *MoveJoystick); }
};

}  // namespace Game
