#pragma once

#include "game/core/controls/ControlPanel.h"

namespace Game::GlobalComponent {

// A panel whose sticks and pads, wherever they sit below it, are all on while it is open.
class CarControlPanel : public ControlPanel {
    ENGINE_COMPONENT(CarControlPanel)

public:
    CarControlPanel() = default;
    CarControlPanel(const CarControlPanel& other) = default;

    void OnOpen() override { SetControlsEnabled(true); }
    void OnClose() override { SetControlsEnabled(false); }

private:
    void SetControlsEnabled(bool enabled) const;
};

}  // namespace Game::GlobalComponent
