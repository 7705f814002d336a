#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Image.h"
#include "game/core/controls/ControlButtonManager.h"
#include "game/core/controls/ControlPanel.h"
#include "game/core/controls/Joystick.h"

namespace Game::GlobalComponent {

// The tank's panel. The tank's gun shows its reload progress on ReloadIndicator. The get-out button
// comes back after the get-in animation only when it is shown as the panel opens.
class TankControlPanel : public ControlPanel {
    ENGINE_COMPONENT(TankControlPanel)

public:
    TankControlPanel();
    TankControlPanel(const TankControlPanel& other) = default;

    // Throws "TankControlPanel is not initialized" before one has been created.
    static TankControlPanel& Instance();

    std::vector<engine::Ref<Joystick>> Joysticks;
    engine::Ref<ControlButtonManager> ButtonManager;
    engine::Ref<engine::ui::Image> ReloadIndicator;
    engine::Ref<engine::GameObject> GetOutButton;
    // Seconds.
    float GetInAnimationLength = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ShowGetOutButton();

    static void ResetStatics();
    static engine::Ref<TankControlPanel> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::GlobalComponent
