#include "game/modes/events/GameEventManager.h"

#include <stdexcept>

namespace Game::GlobalComponent::Qwest {

engine::Ref<GameEventManager> GameEventManager::instance;
const engine::StaticResetRegistrar GameEventManager::s_reset{&GameEventManager::ResetStatics};

void GameEventManager::ResetStatics() {
    instance = nullptr;
}

GameEventManager& GameEventManager::Instance() {
    if (!instance)
        throw std::runtime_error("GameEventManager is not initialized");
    return *instance;
}

void GameEventManager::Awake() {
    if (!instance)
        instance = engine::Ref<GameEventManager>(this);
}

void GameEventManager::OnDestroy() {
    if (instance == engine::Ref<GameEventManager>(this))
        instance = nullptr;
}

// No quest, achievement or training listener exists yet; the deliveries join the bus with them.
void GameEventManager::GameEvent::NpcKilledEvent(const engine::Vector3& /*position*/, Faction /*npcFaction*/,
                                                 const engine::Ref<HitEntity>& /*victim*/,
                                                 const engine::Ref<HitEntity>& /*killer*/) {}

void GameEventManager::GameEvent::GetLevelEvent(int32_t /*level*/) {}

}  // namespace Game::GlobalComponent::Qwest
