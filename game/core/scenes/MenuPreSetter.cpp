/*
 * A pending request for the level list replaces the manager's first panel and is then cleared, so
 * it affects one menu only.
 */
#include "game/core/scenes/MenuPreSetter.h"

#include "engine/core/Time.h"
#include "game/core/scenes/MApplication.h"
#include "game/core/scenes/MenuPanelManager.h"

void MenuPreSetter::Awake() {
    engine::Time::SetTimeScale(1.0f);
    if (MApplication::MenuState() != Constants::MenuState::Levels)
        return;
    MenuPanelManager->FirstOpen = LevelsPanel;
    MApplication::SetMenuState(Constants::MenuState::None);
}
