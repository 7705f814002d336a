#pragma once

#include "engine/core/Event.h"
#include "engine/core/StaticReset.h"

// The game screen's controller. So far only the events that the player values and the event bus store
// their state on; the panels that pause, resume and leave raise them.
class UIGame {
public:
    using GameScreenEvent = void();

    // The pause panel has opened.
    static engine::Event<GameScreenEvent> OnPausePanelOpen;
    // The player leaves the game for the menu.
    static engine::Event<GameScreenEvent> OnExitInMenu;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;
};
