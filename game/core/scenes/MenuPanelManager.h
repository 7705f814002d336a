#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Shows one panel at a time. A panel is an object whose animator has the boolean "Open": the open panel's
// object is active, every panel it replaced is inactive.
class MenuPanelManager : public engine::Behaviour {
    ENGINE_COMPONENT(MenuPanelManager)

public:
    static constexpr std::string_view AnimKey = "Open";

    // Opened when the manager starts, and returned to by SwitchPanel.
    engine::Ref<engine::anim::Animator> FirstOpen;
    engine::Ref<engine::anim::Animator> _currentPanelAnimator;

    void Start() override;

    // Shows the panel with "Open" set; nothing happens when it is the open one already.
    void OpenPanel(const engine::Ref<engine::anim::Animator>& panel);
    // A toggle: the open panel gives way to FirstOpen, any other panel is shown. Either way the shown
    // panel's "Open" is false.
    void SwitchPanel(const engine::Ref<engine::anim::Animator>& panel);
    engine::Ref<engine::anim::Animator> GetCurrentPanel() const { return _currentPanelAnimator; }

    // The soft reset of a new game.
    void ResetSaves();
    // The hard reset: the player's values, stats, collections and bought items go too.
    void HardResetSaves();
    void ExitApplication();

private:
    static void SetOpen(engine::anim::Animator& panel, bool open);
    void CloseCurrentPanel();
    void PlayClick() const;
    void LogCurrentPanel() const;
};
