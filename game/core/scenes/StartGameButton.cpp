#include "game/core/scenes/StartGameButton.h"

#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/LoadSceneController.h"
#include "game/core/scenes/MenuPanelManager.h"

void StartGameButton::OnClick() {
    if (!BaseProfile::ResolveValue<bool>("NotFirstStarting", false)) {
        MenuPanelManager->OpenPanel(TrainingPanelAnimator);
        return;
    }
    // Every new game starts without the previous one's weapons, quests, trainings, purchases, loadout
    // and relations.
    BaseProfile::ClearBaseProfileWithoutSystemSettingsAndXP();
    MenuPanelManager->OpenPanel(LoadingPanelAnimator);
    LoadSceneController->Load();
    Background->SetActive(false);
}
