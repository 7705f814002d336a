/*
 * Defines the game screen's static events and registers the function that clears them on a static
 * reset.
 */
#include "game/ui/screen/UIGame.h"

engine::Event<UIGame::GameScreenEvent> UIGame::OnPausePanelOpen;
engine::Event<UIGame::GameScreenEvent> UIGame::OnExitInMenu;
const engine::StaticResetRegistrar UIGame::s_reset{&UIGame::ResetStatics};

void UIGame::ResetStatics() {
    OnPausePanelOpen.Clear();
    OnExitInMenu.Clear();
}
