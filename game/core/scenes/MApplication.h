#pragma once

#include <cstdint>

#include "engine/core/StaticReset.h"
#include "game/core/scenes/Constants.h"

// What the whole run carries from one scene to the next: the chosen level and the menu state. The
// first use of either sets the run up (level 1, the screen kept awake).
class MApplication {
public:
    MApplication() = delete;

    // The level chosen in the level list; 1 at start.
    static int32_t CurrentLevel();
    static void SetCurrentLevel(int32_t level);
    // What the next menu opens first; None at start.
    static Constants::MenuState MenuState();
    static void SetMenuState(Constants::MenuState state);

private:
    struct State {
        bool initialized = false;
        int32_t currentLevel = 1;
        Constants::MenuState menuState = Constants::MenuState::None;
    };

    static State& Initialized();
    static void ResetStatics();

    static State s_state;
    static const engine::StaticResetRegistrar s_reset;
};
