#include "game/modes/GameplayFlowManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"

engine::Ref<GameplayFlowManager> GameplayFlowManager::instance;
const engine::StaticResetRegistrar GameplayFlowManager::s_reset{&GameplayFlowManager::ResetStatics};

void GameplayFlowManager::ResetStatics() {
    instance = nullptr;
}

GameplayFlowManager* GameplayFlowManager::Instance() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<GameplayFlowManager>();
    return instance ? &*instance : nullptr;
}

void GameplayFlowManager::Awake() {
    instance = engine::Ref<GameplayFlowManager>(this);
}

void GameplayFlowManager::OnDestroy() {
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
