#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Image.h"
#include "game/core/controls/ControlPanel.h"
#include "game/core/controls/JoyPad.h"
#include "game/core/controls/Joystick.h"
#include "game/core/controls/TouchPad.h"

namespace Game::GlobalComponent {

// The helicopter's panel: the stick that tilts and pushes it, the look pad the helicopter turns after,
// the rocket launcher's reload indicator, and the get-out button once the boarding is over.
class HelicopterControlPanel : public ControlPanel {
    ENGINE_COMPONENT(HelicopterControlPanel)

public:
    // Seconds.
    static constexpr float GetInAnimationLength = 5.0f;

    HelicopterControlPanel();
    HelicopterControlPanel(const HelicopterControlPanel& other) = default;

    // Throws "HelicopterControlPanel is not initialized" before one has been created.
    static HelicopterControlPanel& Instance();

    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<TouchPad> RotatePad;
    engine::Ref<Joystick> MoveJoystick;
    engine::Ref<engine::ui::Image> ReloadIndicator;
    engine::Ref<engine::GameObject> GetOutButton;

    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetControls(bool on);
    void ShowGetOutButton();

    static void ResetStatics();
    static engine::Ref<HelicopterControlPanel> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::GlobalComponent
