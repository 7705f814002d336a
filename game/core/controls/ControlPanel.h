#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/controls/ControlsType.h"

namespace Game::GlobalComponent {

// A panel of on-screen controls for one situation of the player. Opening it switches its controls on,
// closing it switches them off, so the named virtual axes belong to the open panel's controls.
class ControlPanel : public engine::Behaviour {
    ENGINE_COMPONENT(ControlPanel)

public:
    ControlPanel() = default;
    ControlPanel(const ControlPanel& other) = default;

    Game::GlobalComponent::ControlsType ControlsType = Game::GlobalComponent::ControlsType::None;

    virtual void OnOpen() {}
    virtual void OnClose() {}

    Game::GlobalComponent::ControlsType GetPanelType() const { return ControlsType; }
    // The animator on the panel's own object, looked up once.
    engine::Ref<engine::anim::Animator> GetPanelAnimator();

private:
    engine::Ref<engine::anim::Animator> panelAnimator;
};

}  // namespace Game::GlobalComponent
