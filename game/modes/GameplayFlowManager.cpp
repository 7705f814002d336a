/*
 * Keeps the score of a match and hands out the one registered manager. Awake registers it,
 * Instance falls back to a scene search, and the hit and kill calls change the counters.
 */
#include "game/modes/GameplayFlowManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"

engine::Ref<GameplayFlowManager> GameplayFlowManager::instance;
int32_t GameplayFlowManager::existing = 0;
const engine::StaticResetRegistrar GameplayFlowManager::s_reset{&GameplayFlowManager::ResetStatics};

void GameplayFlowManager::ResetStatics() {
    instance = nullptr;
}

GameplayFlowManager::GameplayFlowManager() {
    ++existing;
}

// Written out because an implicit copy would skip the count while the destructor still lowers it.
// A new field must be added here too.
GameplayFlowManager::GameplayFlowManager(const GameplayFlowManager& other)
    : Behaviour(other),
      PlayerRespawn(other.PlayerRespawn),
      alivePlayers(other.alivePlayers),
      killedByPlayer(other.killedByPlayer),
      playerPoints(other.playerPoints) {
    ++existing;
}

GameplayFlowManager::~GameplayFlowManager() {
    --existing;
}

GameplayFlowManager* GameplayFlowManager::Instance() {
    // Only a manager that exists but has not woken yet (its scene is still being set up) needs the search.
    if (!instance && existing > 0)
        instance = engine::Object::FindObjectOfType<GameplayFlowManager>();
    return instance ? &*instance : nullptr;
}

void GameplayFlowManager::Awake() {
    instance = engine::Ref<GameplayFlowManager>(this);
}

void GameplayFlowManager::OnDestroy() {
    // A manager that is no longer the registered one must not clear its successor.
    if (instance == engine::Ref<GameplayFlowManager>(this))
        instance = nullptr;
}

void GameplayFlowManager::PlayerKillEnemy() {
    ++killedByPlayer;
    playerPoints += 100;
    --alivePlayers;
}

void GameplayFlowManager::BotKilledBySomething() {
    --alivePlayers;
}

void GameplayFlowManager::PlayerHitEnemy(float damage) {
    // Integer division truncates toward zero, as the whole part does.
    const float whole = std::clamp(damage, -2147483648.0f, 2147483520.0f);
    playerPoints += static_cast<int32_t>(whole) / 10;
}
