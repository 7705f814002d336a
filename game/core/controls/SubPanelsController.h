#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/controls/ControlPanel.h"

namespace Game::GlobalComponent {

// A panel made of sub-panels of which one is shown at a time (the character's on-foot and flying
// sets). The chosen sub-panel stays chosen while other panels are open.
class SubPanelsController : public ControlPanel {
    ENGINE_COMPONENT(SubPanelsController)

public:
    SubPanelsController() = default;
    SubPanelsController(const SubPanelsController& other) = default;

    std::vector<engine::Ref<engine::GameObject>> ControlPanels;
    int32_t currentPanelIndex = 0;

    // Opening the panel keeps the sub-panel that was last chosen.
    void OnOpen() override {}
    void OnOpen(Game::GlobalComponent::ControlsType /*controlsType*/) {}
    // Shows the sub-panel at `index`, hiding and closing the current one first so that its controls
    // give up their axis names. An index outside the set is ignored.
    void OnOpen(int32_t index);

private:
    static void SetSubPanelShown(engine::GameObject& subPanel, bool shown);
};

}  // namespace Game::GlobalComponent
