// The player body's own death: unlike an NPC it is not handed back to a pool and not registered as a kill;
// it lies as a ragdoll while the death manager ends the game.

#include "game/character/player/Player.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/ragdoll/RagdollWakeUper.h"

namespace Game::Character::CharacterController {

void Player::OnDie() {
    if (!IsDead())
        OnDieAction(false);
}

void Player::OnDieAction(bool notDie) {
    if (notDie)
        return;
    // Set first, so the generic death bookkeeping (registry, died event, kill event) skips the player.
    Dead = true;
    PlayerDieManager* deaths = PlayerDieManager::Instance();
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
    if (interactions && interactions->inVehicle) {
        // Getting the body out of the vehicle belongs to the vehicle exit; the flag makes the death a car
        // accident.
        if (deaths) {
            deaths->dieInCar = true;
            deaths->OnPlayerDie();
        }
        return;
    }
    DropPickup();
    OnDieSpecific();
    if (deaths)
        deaths->OnPlayerDie();
}

void Player::OnDieSpecific() {
    const engine::Ref<engine::GameObject> ragdoll = CurrentRagdoll();
    if (!ragdoll) {
        ReplaceOnRagdoll(false, IsSwiming);
        return;
    }
    if (const auto wakeUper = ragdoll->GetComponentInChildren<Game::Enemy::RagdollWakeUper>())
        wakeUper->DeInitRagdoll(true, false);
}

}  // namespace Game::Character::CharacterController
