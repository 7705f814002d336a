#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Tools {

// A development aid: switches the player to a body template and back, and steps through the player
// manager's transformer forms. Its button (a development key of the desktop mapping) steps on: each
// form in turn, then the body template, then back to the default body.
class PlayerSwitchTest : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerSwitchTest)

public:
    engine::Ref<engine::GameObject> NewPlayerPref;
    bool testStart = false;
    bool testStop = false;
    // The virtual button that steps on; empty: none.
    std::string SwitchButton = "SwitchBody";

    void StartTest();
    void StopTest();
    // The next body of the round.
    void Next();

    void Update() override;
};

}  // namespace Game::Tools
