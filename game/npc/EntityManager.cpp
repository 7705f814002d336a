#include "game/npc/EntityManager.h"

#include <cstdint>

#include "game/character/factions/FactionsManager.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/modes/GameplayFlowManager.h"
#include "game/progression/stats/LevelManager.h"

using engine::Ref;

std::unique_ptr<EntityManager> EntityManager::instance;
const engine::StaticResetRegistrar EntityManager::s_reset{&EntityManager::ResetStatics};

void EntityManager::ResetStatics() {
    instance.reset();
}

EntityManager& EntityManager::Instance() {
    if (!instance)
        instance = std::make_unique<EntityManager>();
    return *instance;
}

void EntityManager::Register(const Ref<HitEntity>& enemy) {
    enemies.insert(enemy);
    killedEntities.erase(enemy);
}

void EntityManager::RegisterPlayer(const Ref<HitEntity>& player) {
    players.insert(player);
}

void EntityManager::OnDeath(const Ref<HitEntity>& enemy) {
    // An ownerless death is nobody's kill, even where no player body is current.
    const Ref<HitEntity> killer = enemy->LastHitOwner;
    const bool byPlayer = killer && killer == Game::Character::PlayerInteractionsManager::Instance().Player();
    if (byPlayer &&
        FactionsManager::Instance().GetRelations(killer->Faction, enemy->Faction) != Relations::Friendly) {
        Game::Character::Stats::LevelManager::Instance().AddExperience(
            static_cast<int32_t>(enemy->ExperienceForAKill), true);
    }
    if (byPlayer)
        PlayerKillEvent.Invoke(enemy);
    killedEntities.insert(enemy);
    enemies.erase(enemy);
    if (GameplayFlowManager* match = GameplayFlowManager::Instance()) {
        if (byPlayer)
            match->PlayerKillEnemy();
        else
            match->BotKilledBySomething();
    }
}

bool EntityManager::EntityWasKilled(const Ref<HitEntity>& entity) const {
    return killedEntities.contains(entity);
}
