#pragma once

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/controls/ControlsType.h"

class PlayerSetuperHelper;

namespace Game::Tools {

// Wires a player body that has just become current to the game screen and the managers: the camera and
// the minimap follow it, and it borrows the default body's displays and buttons.
class PlayerSetuper {
public:
    static constexpr std::string_view MainPanel = "Canvas/Game/Main/";
    static constexpr std::string_view CharacterControls = "Canvas/Game/Controls/Character/";
    // The control panels that can carry a transformation button.
    static constexpr std::array<GlobalComponent::ControlsType, 5> allControlsPanels{
        GlobalComponent::ControlsType::Moto, GlobalComponent::ControlsType::Car,
        GlobalComponent::ControlsType::Copter, GlobalComponent::ControlsType::Mech,
        GlobalComponent::ControlsType::Tank};

    PlayerSetuper() = delete;

    // `uigo` is the game screen's root ("UI"); none looks it up.
    static void SetUpManagers(const PlayerSetuperHelper& playerSetupHelperInstance,
                              engine::Ref<engine::GameObject> uigo);
    static void SetUpUI(const PlayerSetuperHelper& playerSetupHelperInstance,
                        const PlayerSetuperHelper& defaultHelper, engine::Ref<engine::GameObject> uigo);
    // Puts a new model in the old one's pose under the same parent and moves the hands' weapon
    // placeholders across, keeping their local poses; the animation controller takes the new model and
    // its avatar. The old model stays where it is.
    static engine::Ref<engine::GameObject> SwitchModel(const PlayerSetuperHelper& playerSetupHelperInstance,
                                                       const engine::Ref<engine::GameObject>& newModelPrefab,
                                                       const engine::Ref<engine::Transform>& oldModel);

private:
    static engine::Ref<engine::GameObject> FindUIRoot(engine::Ref<engine::GameObject> uigo);
};

}  // namespace Game::Tools
