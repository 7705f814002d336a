/*
 * Drives player switching by hand, from two flags and an optional button, by passing requests to
 * the current PlayerManager. Without a manager the requests do nothing.
 */
#include "game/core/tools/PlayerSwitchTest.h"

#include "game/character/player/PlayerManager.h"
#include "game/core/controls/Controls.h"

namespace Game::Tools {

using Character::CharacterController::PlayerManager;

void PlayerSwitchTest::StartTest() {
    if (PlayerManager* manager = PlayerManager::Current())
        manager->SwitchPlayer(NewPlayerPref);
}

void PlayerSwitchTest::StopTest() {
    if (PlayerManager* manager = PlayerManager::Current())
        manager->ResetPlayer();
}

// With three forms, presses go 0, 1, 2, then back to form 0 with a switch to NewPlayerPref if one
// is set. While OnPowerUpBody holds, the next press resets the player and begins again at form 0.
void PlayerSwitchTest::Next() {
    PlayerManager* manager = PlayerManager::Current();
    if (manager == nullptr)
        return;
    if (manager->OnPowerUpBody()) {
        StopTest();
        manager->SwitchTransformer(0);
        return;
    }
    const int32_t next = manager->CurrentFormIndex() + 1;
    if (static_cast<size_t>(next) < manager->TransformersForms.size()) {
        manager->SwitchTransformer(next);
        return;
    }
    manager->SwitchTransformer(0);
    if (NewPlayerPref)
        StartTest();
}

void PlayerSwitchTest::Update() {
    if (testStart) {
        // Cleared before acting, so setting the flag once gives one switch and not one per frame.
        testStart = false;
        StartTest();
    }
    if (testStop) {
        testStop = false;
        StopTest();
    }
    if (!SwitchButton.empty() && GlobalComponent::Controls::GetButtonDown(SwitchButton))
        Next();
}

}  // namespace Game::Tools
