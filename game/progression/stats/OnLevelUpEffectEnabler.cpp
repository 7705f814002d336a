/*
 * Switches Effect on when LevelManager fires OnLevelUpAction: Awake hides it, Start subscribes
 * Activate and OnDestroy takes the subscription back.
 */
#include "game/progression/stats/OnLevelUpEffectEnabler.h"

#include "engine/core/GameObject.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/progression/stats/LevelManager.h"

namespace Game::Character {

void OnLevelUpEffectEnabler::Awake() {
    if (Effect)
        Effect->SetActive(false);
}

void OnLevelUpEffectEnabler::Start() {
    levels = engine::Ref<Stats::LevelManager>(&Stats::LevelManager::Instance());
    levelUpToken =
        levels->OnLevelUpAction.AddOwned(engine::Ref<engine::Object>(this), [this] { Activate(); });
}

void OnLevelUpEffectEnabler::OnDestroy() {
    // `levels` is still null when the component is destroyed before Start has run.
    if (levels)
        levels->OnLevelUpAction.Remove(levelUpToken);
}

void OnLevelUpEffectEnabler::Activate() {
    // A level gained in a vehicle is skipped, not postponed.
    if (!Effect || PlayerInteractionsManager::Instance().inVehicle)
        return;
    Effect->SetActive(true);
}

}  // namespace Game::Character
