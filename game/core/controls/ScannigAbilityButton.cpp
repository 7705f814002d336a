#include "game/core/controls/ScannigAbilityButton.h"

#include "game/character/abilities/ScanningAbility.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/controls/Controls.h"

void ScannigAbilityButton::OnClick() {
    auto* manager = Game::Character::CharacterController::PlayerManager::Current();
    if (manager != nullptr && manager->ScanningAbilityScript)
        manager->ScanningAbilityScript->Scanning();
}

// The button's object is active only while a scan is possible, so the key works exactly when the button does.
void ScannigAbilityButton::Update() {
    if (Game::GlobalComponent::Controls::GetButtonDown(ScanningButtonName))
        OnClick();
}
