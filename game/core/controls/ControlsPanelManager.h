#pragma once

#include <map>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "game/core/controls/ControlPanel.h"
#include "game/core/controls/ControlsType.h"
#include "game/core/scenes/MenuPanelManager.h"

namespace Game::GlobalComponent {

// Owns the control panels below its object and keeps exactly one of them open. The panels are shown
// and hidden through the menu panel manager on the same object, whose first panel is the one opened
// at start.
class ControlsPanelManager : public engine::Behaviour {
    ENGINE_COMPONENT(ControlsPanelManager)

public:
    static constexpr std::string_view Path = "UI/Canvas/Game/Controls";

    ControlsPanelManager() = default;
    ControlsPanelManager(const ControlsPanelManager& other) = default;

    // The registered manager, else the one on the object at Path; throws when there is neither.
    static ControlsPanelManager& Instance();

    // Closes the open panel (its controls give up their axis names) before opening the panel of that
    // type. Nothing happens when it is open already. A type without a panel is logged as an error and
    // changes nothing.
    void SwitchPanel(Game::GlobalComponent::ControlsType controlsType);
    // Opens the panel of that type, then its sub-panel at `subPanelIndex` if it has sub-panels (and it
    // could be opened).
    void SwitchSubPanel(Game::GlobalComponent::ControlsType controlsType, int32_t subPanelIndex);
    // Rebuilds the panel map and answers the transform of the panel of that type; a type without a panel
    // throws std::out_of_range.
    engine::Ref<engine::Transform> GetControlPanel(Game::GlobalComponent::ControlsType controlsType);
    // The start panel: the first panel of `mpm`, or of the menu panel manager found there, and so on.
    // Throws std::runtime_error when the chain ends at an object with neither (the object is logged).
    engine::Ref<ControlPanel> GetControlPanel(const engine::Ref<MenuPanelManager>& mpm) const;
    // Every ControlPanel below this object, inactive ones included, except sub-panels. Two panels of one
    // type throw std::invalid_argument and leave the map as it was.
    void SetUpPanels();

    engine::Ref<ControlPanel> activePanel;
    std::map<Game::GlobalComponent::ControlsType, engine::Ref<ControlPanel>> panels;

    void Awake() override;
    void OnDestroy() override;

private:
    MenuPanelManager& PanelManager();

    engine::Ref<MenuPanelManager> panelManager;

    static void ResetStatics();
    static engine::Ref<ControlsPanelManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::GlobalComponent
