#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Image.h"
#include "game/core/controls/ControlPanel.h"
#include "game/core/controls/JoyPad.h"
#include "game/core/controls/Joystick.h"
#include "game/core/controls/TouchPad.h"

namespace Game::GlobalComponent {

// The walking mech's panel: the character's three controls, the gun's reload indicator, the get-out
// button after the get-in animation, and the turn buttons that only some mechs show.
class MechControlPanel : public ControlPanel {
    ENGINE_COMPONENT(MechControlPanel)

public:
    MechControlPanel();
    MechControlPanel(const MechControlPanel& other) = default;

    // Throws "MechControlPanel is not initialized" before one has been created.
    static MechControlPanel& Instance();

    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<TouchPad> RotatePad;
    engine::Ref<Joystick> MoveJoystick;
    engine::Ref<engine::ui::Image> ReloadIndicator;
    engine::Ref<engine::GameObject> GetOutButton;
    engine::Ref<engine::GameObject> RotateRight;
    engine::Ref<engine::GameObject> RotateLeft;
    // Seconds.
    float GetInAnimationLength = 0.0f;

    // Shows the buttons that turn the mech by 90° to either side.
    void EnableToSideRotationButtons();

    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ShowGetOutButton();

    static void ResetStatics();
    static engine::Ref<MechControlPanel> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::GlobalComponent
