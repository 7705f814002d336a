/*
 * Ties the particles to the default player's super-flight events. Start covers a flight already
 * under way and then subscribes; the inherited OnDestroy stops the particles and unsubscribes
 * through UnsetTriggerEvent. The stored animationController and player link the two halves.
 */
#include "game/weapons/effects/VFXTriggerableOnFly.h"

#include "game/character/animation/AnimationController.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"

using engine::Ref;
using Game::Character::CharacterController::PlayerManager;

void VFXTriggerableOnFly::Start() {
    const PlayerManager* players = PlayerManager::Current();
    // A flight that began before this object listened has already sent its start event, so the
    // particles are started directly.
    if (players != nullptr && players->DefaulPlayer() && players->DefaulPlayer()->IsFlying())
        StartVFX();
    SetTriggerEvent();
}

void VFXTriggerableOnFly::SetTriggerEvent() {
    const PlayerManager* players = PlayerManager::Current();
    if (players == nullptr)
        return;
    const Ref<VFXTriggerableOnFly> self(this);
    // Kept because the default may be another object by the time of unsubscribing; a second call
    // without UnsetTriggerEvent in between would overwrite them.
    animationController = players->DefaulAnimationController();
    if (animationController) {
        animationController->StartSuperFlyEvent.Add(self, &VFXTriggerableOnFly::StartVFX);
        animationController->StopSuperFlyEvent.Add(self, &VFXTriggerableOnFly::StopVFX);
    }
    player = players->DefaulPlayer();
    if (player) {
        player->PlayerDisableEvent.Add(self, &VFXTriggerableOnFly::StopVFX);
        player->PlayerEnableEvent.Add(self, &VFXTriggerableOnFly::StopVFX);
    }
}

void VFXTriggerableOnFly::UnsetTriggerEvent() {
    const Ref<VFXTriggerableOnFly> self(this);
    if (animationController) {
        animationController->StartSuperFlyEvent.Remove(self, &VFXTriggerableOnFly::StartVFX);
        animationController->StopSuperFlyEvent.Remove(self, &VFXTriggerableOnFly::StopVFX);
    }
    if (player) {
        player->PlayerDisableEvent.Remove(self, &VFXTriggerableOnFly::StopVFX);
        player->PlayerEnableEvent.Remove(self, &VFXTriggerableOnFly::StopVFX);
    }
    // Emptied so that a repeated call removes nothing twice.
    animationController = nullptr;
    player = nullptr;
}
