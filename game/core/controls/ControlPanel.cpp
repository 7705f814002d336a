/*
 * Finds the panel's animator on first request and keeps the reference for later calls.
 */
#include "game/core/controls/ControlPanel.h"

namespace Game::GlobalComponent {

engine::Ref<engine::anim::Animator> ControlPanel::GetPanelAnimator() {
    if (!panelAnimator)
        panelAnimator = GetComponent<engine::anim::Animator>();
    return panelAnimator;
}

}  // namespace Game::GlobalComponent
