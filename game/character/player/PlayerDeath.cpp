// The player body's own death: unlike an NPC it is not handed back to a pool and not registered as a kill;
// it lies as a ragdoll while the death manager ends the game.

#include "game/character/player/Player.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/character/transformer/Transformer.h"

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
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
    if (interactions && interactions->inVehicle) {
        // The one way a death in a vehicle goes: the exit marks it a car accident, starts the death
        // sequence and gets the body out by the vehicle's kind.
        interactions->DieInCar();
    } else {
        DropPickup();
        OnDieSpecific();
        if (PlayerDieManager* deaths = PlayerDieManager::Instance())
            deaths->OnPlayerDie();
    }
    if (IsTransformer) {
        if (const engine::Ref<Transformer> transformer = GetComponent<Transformer>())
            transformer->DeInit();
    }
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
