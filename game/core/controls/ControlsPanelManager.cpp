/*
 * Maps each panel type to its panel and moves the open state from one panel to the next. Awake
 * registers the manager, fills the map and opens the start panel; SwitchPanel then does every
 * later change, also for SwitchSubPanel. The MenuPanelManager on the same object does the showing,
 * while OnOpen and OnClose switch the controls themselves.
 */
#include "game/core/controls/ControlsPanelManager.h"

#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/controls/SubPanel.h"
#include "game/core/controls/SubPanelsController.h"

namespace Game::GlobalComponent {

using engine::GameObject;
using engine::Ref;

Ref<ControlsPanelManager> ControlsPanelManager::instance;
const engine::StaticResetRegistrar ControlsPanelManager::s_reset{&ControlsPanelManager::ResetStatics};

// Drops the registration on a static reset, so the next Instance call looks the manager up again.
void ControlsPanelManager::ResetStatics() { instance = nullptr; }

ControlsPanelManager& ControlsPanelManager::Instance() {
    if (!instance) {
        if (const Ref<GameObject> holder = GameObject::Find(Path))
            instance = holder->GetComponent<ControlsPanelManager>();
    }
    if (!instance)
        throw std::runtime_error("ControlsPanelManager is not initialized");
    return *instance;
}

void ControlsPanelManager::Awake() {
    instance = Ref<ControlsPanelManager>(this);
    SetUpPanels();
    // The start panel gets only OnOpen: nothing is open yet that would have to be closed, and
    // OpenPanel is not called for it here.
    activePanel = GetControlPanel(GetComponent<MenuPanelManager>());
    activePanel->OnOpen();
}

void ControlsPanelManager::OnDestroy() {
    // Only the registered manager clears the reference; if another has registered since, its
    // registration survives this one's destruction.
    if (instance == Ref<ControlsPanelManager>(this))
        instance = nullptr;
}

void ControlsPanelManager::SwitchPanel(Game::GlobalComponent::ControlsType controlsType) {
    const auto found = panels.find(controlsType);
    if (found == panels.end()) {
        // A scene without the panel is the scene's fault: the controls stay usable as they are.
        engine::Log::Error("No control panel of type " + std::string(ToString(controlsType)) + " under " +
                           gameObject().Path() + "; the open panel stays");
        return;
    }
    const Ref<ControlPanel> panel = found->second;
    if (!panel || panel == activePanel)
        return;
    // Closing has to come first: two panels may use the same axis name, and a name still held by
    // the old panel's control would be refused to the new one.
    if (activePanel)
        activePanel->OnClose();
    PanelManager().OpenPanel(panel->GetPanelAnimator());
    panel->OnOpen();
    // Set last, so during both callbacks activePanel still names the panel being left.
    activePanel = panel;
}

void ControlsPanelManager::SwitchSubPanel(Game::GlobalComponent::ControlsType controlsType,
                                          int32_t subPanelIndex) {
    SwitchPanel(controlsType);
    // SwitchPanel may have kept another panel open because the type has none; the index must not
    // reach that panel's sub-panels.
    if (!activePanel || activePanel->GetPanelType() != controlsType)
        return;
    if (const Ref<SubPanelsController> controller = activePanel.As<SubPanelsController>())
        controller->OnOpen(subPanelIndex);
}

Ref<engine::Transform> ControlsPanelManager::GetControlPanel(Game::GlobalComponent::ControlsType controlsType) {
    SetUpPanels();
    const auto found = panels.find(controlsType);
    if (found == panels.end())
        throw std::out_of_range("No control panel of type " + std::string(ToString(controlsType)));
    return engine::MakeRef(found->second->transform());
}

// Follows FirstOpen from manager to manager until an object carries a ControlPanel. For example,
// if the first panel of A holds only manager B, and B's first panel holds a ControlPanel, that
// last one is returned. When an object carries both components, the ControlPanel wins.
Ref<ControlPanel> ControlsPanelManager::GetControlPanel(const Ref<MenuPanelManager>& mpm) const {
    // A chain that comes back to a manager it passed would never end; it has no panel either.
    std::set<Ref<MenuPanelManager>> visited;
    Ref<MenuPanelManager> current = mpm;
    // The loop also ends at a null manager, at one without FirstOpen, and at one already visited,
    // where insert reports false. All three go on to the error below.
    while (current && current->FirstOpen && visited.insert(current).second) {
        GameObject& first = current->FirstOpen->gameObject();
        if (const Ref<ControlPanel> panel = first.GetComponent<ControlPanel>())
            return panel;
        const Ref<MenuPanelManager> next = first.GetComponent<MenuPanelManager>();
        if (!next) {
            engine::Log::Error("Check " + first.Path() + " for a ControlPanel or a MenuPanelManager component");
            throw std::runtime_error("Can't find ControlPanel component or MenuPanelManager");
        }
        current = next;
    }
    // A null manager has no path to log, so this object's own path is named instead.
    const std::string where = current ? current->gameObject().Path() : gameObject().Path();
    engine::Log::Error("Check the first panel of " + where + " for a ControlPanel or a MenuPanelManager component");
    throw std::runtime_error("Can't find ControlPanel component or MenuPanelManager");
}

void ControlsPanelManager::SetUpPanels() {
    // Filled aside and moved in at the end, so a duplicate type that throws halfway cannot leave a
    // partial map.
    std::map<Game::GlobalComponent::ControlsType, Ref<ControlPanel>> found;
    for (const Ref<ControlPanel>& panel : GetComponentsInChildren<ControlPanel>(true)) {
        // Sub-panels are opened through their SubPanelsController; in the map they could clash
        // with a panel of the same type.
        if (panel.As<SubPanel>())
            continue;
        if (!found.emplace(panel->GetPanelType(), panel).second)
            throw std::invalid_argument("Two control panels of type " + std::string(ToString(panel->GetPanelType())));
    }
    panels = std::move(found);
}

MenuPanelManager& ControlsPanelManager::PanelManager() {
    if (!panelManager)
        panelManager = GetComponent<MenuPanelManager>();
    if (!panelManager)
        throw std::runtime_error("ControlsPanelManager needs a MenuPanelManager on " + gameObject().Path());
    return *panelManager;
}

}  // namespace Game::GlobalComponent
