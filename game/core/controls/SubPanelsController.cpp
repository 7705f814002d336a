/*
 * Switches between sub-panels, keeping the object's active state and its panel callbacks in step.
 */
#include "game/core/controls/SubPanelsController.h"

namespace Game::GlobalComponent {

void SubPanelsController::OnOpen(int32_t index) {
    const auto count = static_cast<int32_t>(ControlPanels.size());
    // Choosing the current index again does nothing, so its OnOpen is not repeated.
    if (index == currentPanelIndex || index < 0 || index >= count)
        return;
    SetSubPanelShown(*ControlPanels[static_cast<size_t>(currentPanelIndex)], false);
    SetSubPanelShown(*ControlPanels[static_cast<size_t>(index)], true);
    currentPanelIndex = index;
}

void SubPanelsController::SetSubPanelShown(engine::GameObject& subPanel, bool shown) {
    subPanel.SetActive(shown);
    const engine::Ref<ControlPanel> panel = subPanel.GetComponent<ControlPanel>();
    // A sub-panel without a ControlPanel is simply shown or hidden.
    if (!panel)
        return;
    if (shown)
        panel->OnOpen();
    else
        panel->OnClose();
}

}  // namespace Game::GlobalComponent
