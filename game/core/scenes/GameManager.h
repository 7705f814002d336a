#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/core/controls/ControlsType.h"

namespace Game::Managers {

// The scene's global settings, and the global debug switch.
class GameManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameManager)

public:
    // Gates the diagnostic output of every class, together with each class's own switch. Off.
    static bool ShowDebugs;

    // Whether a dying transformer NPC leaves an energy pickup in place of its gun.
    bool IsTransformersGame = false;
    // The control panels of the forms the player can transform into.
    std::vector<Game::GlobalComponent::ControlsType> TransformationTypes;

    // The registered manager (a destroyed one is no longer registered); when none is, the first one in the
    // loaded scenes, which is then registered. Null when the scenes have none.
    static GameManager* Instance();

    void Awake() override;

private:
    static void ResetStatics();

    static engine::Ref<GameManager> s_instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Managers
