/*
 * Tracks registered entities, players, the killed and the ragdolls in sets of references, settles
 * what a death counts for, and spreads alarms to NPCs. Register puts an entity among the enemies
 * and OnDeath moves it to the killed, so the area queries and the area alarm find only what is
 * registered and has not died since. Both alarms end in an NPC's OnStatusAlarm; the area one picks
 * its listeners through FindAllClosestNPCs and is throttled per disturber by overallCallers.
 */
#include "game/npc/EntityManager.h"

#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/core/pool/PoolManager.h"
#include "game/modes/GameplayFlowManager.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/DriverStatus.h"
#include "game/progression/stats/LevelManager.h"
#include "game/vehicles/VehicleStatus.h"

using engine::Ref;

std::unique_ptr<EntityManager> EntityManager::instance;
const engine::StaticResetRegistrar EntityManager::s_reset{&EntityManager::ResetStatics};

// Destroys the whole registry with its sets and event listeners; the next Instance call builds an
// empty one, so a reference taken before the reset must not be used after it.
void EntityManager::ResetStatics() {
    instance.reset();
}

EntityManager& EntityManager::Instance() {
    if (!instance)
        instance = std::make_unique<EntityManager>();
    return *instance;
}

// A body that is used again keeps its reference, so its killed mark has to go or EntityWasKilled
// would still report the earlier death. Registering twice leaves one entry.
void EntityManager::Register(const Ref<HitEntity>& enemy) {
    enemies.insert(enemy);
    killedEntities.erase(enemy);
}

void EntityManager::RegisterPlayer(const Ref<HitEntity>& player) {
    players.insert(player);
}

void EntityManager::OnDeath(const Ref<HitEntity>& enemy) {
    // An ownerless death is nobody's kill, even where no player body is current.
    const Ref<HitEntity> killer = Game::Enemy::DriverStatus::CountedAs(enemy->LastHitOwner);
    const bool byPlayer = killer && killer == Game::Character::PlayerInteractionsManager::Instance().Player();
    // Experience alone depends on the sides: killing a friendly body earns none, yet it still
    // raises PlayerKillEvent and counts for the match below.
    if (byPlayer &&
        FactionsManager::Instance().GetRelations(killer->Faction, enemy->Faction) != Relations::Friendly) {
        Game::Character::Stats::LevelManager::Instance().AddExperience(
            static_cast<int32_t>(enemy->ExperienceForAKill), true);
    }
    // Listeners run before the sets change, so during the event the victim is still among the
    // enemies and EntityWasKilled does not yet report this death.
    if (byPlayer)
        PlayerKillEvent.Invoke(enemy);
    killedEntities.insert(enemy);
    enemies.erase(enemy);
    // A destroyed vehicle is no player of the match.
    GameplayFlowManager* match = GameplayFlowManager::Instance();
    if (match && !enemy.As<Game::Vehicle::VehicleStatus>()) {
        if (byPlayer)
            match->PlayerKillEnemy();
        else
            match->BotKilledBySomething();
    }
}

bool EntityManager::EntityWasKilled(const Ref<HitEntity>& entity) const {
    return killedEntities.contains(entity);
}

void EntityManager::RegisterLivingRagdoll(const Ref<Game::Enemy::RagdollStatus>& ragdoll) {
    livingRagdolls.insert(ragdoll);
}

void EntityManager::UnregisterRagdoll(const Ref<Game::Enemy::RagdollStatus>& ragdoll) {
    livingRagdolls.erase(ragdoll);
}

bool EntityManager::IsLivingRagdoll(const Ref<Game::Enemy::RagdollStatus>& ragdoll) const {
    return livingRagdolls.contains(ragdoll);
}

// A victim that is no NPC, such as a vehicle, is passed over without effect.
void EntityManager::SingleAlarm(const Ref<HitEntity>& disturber, const Ref<HitEntity>& victim) {
    if (!disturber || !victim)
        return;
    if (const Ref<Game::Enemy::BaseStatusNPC> npc = victim.As<Game::Enemy::BaseStatusNPC>())
        npc->OnStatusAlarm(disturber);
}

void EntityManager::OverallAlarm(const Ref<HitEntity>& disturber, const Ref<HitEntity>& victim,
                                 const engine::Vector3& position, float range) {
    if (!disturber)
        return;
    const float now = engine::Time::time();
    auto caller = overallCallers.find(disturber);
    if (caller == overallCallers.end()) {
        // Backdated by the full reload time so that a first alarm is due at once: at 10 s the
        // entry reads 8, and 10 < 8 + 2 is false. The entry is then set to 10, and further calls
        // return early until 12 s.
        caller = overallCallers.emplace(disturber, now - CallOverallReloadTime).first;
        // A pooled disturber starts afresh when it is taken out again.
        Game::GlobalComponent::PoolManager::Instance().AddBeforeReturnEvent(
            Ref<engine::GameObject>(disturber->gameObject()),
            Game::GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                [this, disturber](const Ref<engine::GameObject>&) { overallCallers.erase(disturber); }));
    }
    if (now < caller->second + CallOverallReloadTime)
        return;
    // The walk goes over a returned list and not over the enemies set, so an alarm that changes
    // the registry cannot invalidate it.
    for (const Ref<Game::Enemy::BaseStatusNPC>& npc : FindAllClosestNPCs(position, range, true)) {
        if (Ref<HitEntity>(npc) == disturber)
            continue;
        if (npc->SmartActionType() == Game::Enemy::ActionType::Coward || npc->Faction == Faction::Police)
            npc->OnStatusAlarm(disturber);
        // Only this rule leaves the victim out and needs one at all; a victim who is a coward or
        // police is still alarmed by the rule above.
        if (victim && Ref<HitEntity>(npc) != victim &&
            FactionsManager::Instance().GetRelations(npc->Faction, victim->Faction) == Relations::Friendly)
            npc->OnStatusAlarm(disturber);
    }
    // Stamped even when nobody was in range, so an alarm without listeners uses up the reload time
    // too.
    overallCallers[disturber] = now;
}

// Tests every registered entity and returns the matches in the set's own order, not sorted by
// distance. An NPC exactly at the radius counts, unlike in Find.
std::vector<Ref<Game::Enemy::BaseStatusNPC>> EntityManager::FindAllClosestNPCs(
    const engine::Vector3& aroundPosition, float radius, bool onPlayerSignlineOnly) const {
    std::vector<Ref<Game::Enemy::BaseStatusNPC>> found;
    // Without a player manager nothing is on the player's line of sight.
    const auto* sight = Game::Character::CharacterController::PlayerManager::Current();
    if (onPlayerSignlineOnly && sight == nullptr)
        return found;
    for (const Ref<HitEntity>& entity : enemies) {
        const Ref<Game::Enemy::BaseStatusNPC> npc = entity.As<Game::Enemy::BaseStatusNPC>();
        if (!npc || !npc->gameObject().activeInHierarchy() || npc->Faction == Faction::Player)
            continue;
        if (engine::Vector3::Distance(npc->transform().position(), aroundPosition) > radius)
            continue;
        if (onPlayerSignlineOnly && !sight->OnPlayerSignline(*npc, radius))
            continue;
        found.push_back(npc);
    }
    return found;
}

// Compares squared distances, which spares the square root. With radius 5 the limit starts at 25:
// a body 5 away gives 25 and is refused, one 3 away lowers the limit to 9, and a later one 4 away
// gives 16 and loses.
Ref<HitEntity> EntityManager::Find(const engine::Vector3& pos, float radius,
                                   std::string_view ignoreTag) const {
    Ref<HitEntity> nearest;
    float best = radius * radius;
    for (const Ref<HitEntity>& entity : enemies) {
        if (!entity || entity->gameObject().CompareTag(ignoreTag))
            continue;
        const float distance = (entity->transform().position() - pos).sqrMagnitude();
        if (distance < best) {
            best = distance;
            nearest = entity;
        }
    }
    return nearest;
}

Ref<HitEntity> EntityManager::Player() const {
    for (const Ref<HitEntity>& player : players) {
        const Ref<Game::Character::CharacterController::Human> body =
            player ? player.As<Game::Character::CharacterController::Human>()
                   : Ref<Game::Character::CharacterController::Human>();
        // Remote bodies are skipped, so in a match with several players this picks the one
        // controlled locally.
        if (body && !body->Remote())
            return player;
    }
    return nullptr;
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(const engine::Vector3& point, float radius) {
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    // The pool's returns may touch the registry: walk a copy.
    const std::vector<Ref<HitEntity>> registered(enemies.begin(), enemies.end());
    for (const Ref<HitEntity>& entity : registered) {
        // Tested at each step and not while copying, because returning one entity may already have
        // deactivated a later one in the list.
        if (!entity || !entity->gameObject().activeInHierarchy() ||
            engine::Vector3::Distance(entity->transform().position(), point) > radius)
            continue;
        // An NPC's status sits on the pooled object itself, while a vehicle's status sits on a
        // child, so for vehicles the parent goes back. A vehicle status without a parent, or an
        // entity of another kind, is left where it is.
        if (entity.As<Game::Enemy::BaseStatusNPC>()) {
            pool.ReturnToPool(Ref<engine::GameObject>(entity->gameObject()));
        } else if (entity.As<Game::Vehicle::VehicleStatus>()) {
            if (engine::GameObject* vehicle = entity->gameObject().parent())
                pool.ReturnToPool(Ref<engine::GameObject>(*vehicle));
        }
    }
    // Copied for the same reason: a ragdoll that unregisters during the walk would otherwise
    // invalidate the iterator.
    const std::vector<Ref<Game::Enemy::RagdollStatus>> ragdolls(livingRagdolls.begin(), livingRagdolls.end());
    for (const Ref<Game::Enemy::RagdollStatus>& ragdoll : ragdolls) {
        if (!ragdoll || !ragdoll->gameObject().activeInHierarchy() ||
            engine::Vector3::Distance(ragdoll->transform().position(), point) > radius)
            continue;
        ragdoll->EndAsDeadAfter(0.2f);
    }
}
