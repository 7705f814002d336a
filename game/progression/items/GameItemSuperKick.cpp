#include "game/progression/items/GameItemSuperKick.h"

#include "game/character/abilities/SuperKick.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"

namespace Game::Items {

void GameItemSuperKick::Enable() {
    Switch(true);
}

void GameItemSuperKick::Disable() {
    Switch(false);
}

void GameItemSuperKick::Switch(bool on) {
    auto* manager = Character::CharacterController::PlayerManager::Current();
    if (manager != nullptr && manager->Player) {
        if (const auto kick = manager->Player->GetComponentInChildren<Character::SuperKick>(true))
            kick->SetEnabled(on);
    }
    // Shown at once; the kick itself hides it again until a target is within reach.
    if (KickButton)
        KickButton->SetActive(on);
}

}  // namespace Game::Items
