/*
 * Takes the chosen protections from the player body with the first stack and returns them when the
 * stacks are cleared.
 */
#include "game/weapons/combos/ImuneToFallCombo.h"

#include "game/character/body/Human.h"
#include "game/character/player/PlayerInteractionsManager.h"

using Game::Character::CharacterController::Human;

void ImuneToFallCombo::Start() {
    BaseComboEffect::Start();
    player = Game::Character::PlayerInteractionsManager::CurrentPlayer().As<Human>();
}

void ImuneToFallCombo::AddStackEffect() {
    if (!player)
        return;
    // The taken flag keeps further stacks from raising the body's count again, which a single
    // release could not undo.
    if (CollisionInvul && !collisionTaken) {
        player->SetRDCollInvul(true);
        collisionTaken = true;
    }
    if (ExplosionInvul && !explosionTaken) {
        player->SetRDExpInvul(true);
        explosionTaken = true;
    }
}

void ImuneToFallCombo::ClearStacksEffects() {
    if (player && collisionTaken)
        player->SetRDCollInvul(false);
    if (player && explosionTaken)
        player->SetRDExpInvul(false);
    // Cleared even when the body is gone, so that the next run takes its protections afresh.
    collisionTaken = false;
    explosionTaken = false;
}
