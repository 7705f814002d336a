#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/controls/ControlButtonManager.h"
#include "game/core/controls/ControlPanel.h"
#include "game/core/controls/Joystick.h"

namespace Game::GlobalComponent {

// The bicycle's and the motorbike's panel: sticks, a button-driven axis, and the get-out button, which
// shows once the get-in animation has played.
class BikeControlPanel : public ControlPanel {
    ENGINE_COMPONENT(BikeControlPanel)

public:
    BikeControlPanel();
    BikeControlPanel(const BikeControlPanel& other) = default;

    std::vector<engine::Ref<Joystick>> Joysticks;
    engine::Ref<ControlButtonManager> ButtonManager;
    engine::Ref<engine::GameObject> GetOutButton;
    // Seconds.
    float GetInAnimationLength = 0.0f;

    void OnOpen() override;
    void OnClose() override;

private:
    void ShowGetOutButton();
};

}  // namespace Game::GlobalComponent
