#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"

class HitEntity;

namespace Game::Enemy {
class BaseStatusNPC;
class RagdollStatus;
}  // namespace Game::Enemy

// The registry of everything alive that can be hurt, and the kill bookkeeping: experience for the player's
// kills, the player-kill event and the match's kill count. A plain object, made on first use and kept for
// the rest of the process.
class EntityManager {
public:
    using PlayerKill = void(engine::Ref<HitEntity> enemy);

    static EntityManager& Instance();

    // Live again: leaves the killed set.
    void Register(const engine::Ref<HitEntity>& enemy);
    void RegisterPlayer(const engine::Ref<HitEntity>& player);
    // Once per death, before the body's died event.
    void OnDeath(const engine::Ref<HitEntity>& enemy);
    // Whether the entity died and was not registered again since.
    bool EntityWasKilled(const engine::Ref<HitEntity>& entity) const;
    // How many references the registry holds, live or gone.
    size_t HeldReferences() const;

    // Seconds between two area alarms of one disturber.
    static constexpr float CallOverallReloadTime = 2.0f;

    // Ragdolls lying in the world, between their status's Init and DeInit.
    void RegisterLivingRagdoll(const engine::Ref<Game::Enemy::RagdollStatus>& ragdoll);
    void UnregisterRagdoll(const engine::Ref<Game::Enemy::RagdollStatus>& ragdoll);
    bool IsLivingRagdoll(const engine::Ref<Game::Enemy::RagdollStatus>& ragdoll) const;

    // Alarms the victim against the disturber when the victim is an NPC status.
    void SingleAlarm(const engine::Ref<HitEntity>& disturber, const engine::Ref<HitEntity>& victim);
    // Turns the NPCs within `range` of `position` that the player can see against the disturber: the
    // cowards and the police always, and those friendly to the victim. At most once per disturber every
    // CallOverallReloadTime seconds.
    void OverallAlarm(const engine::Ref<HitEntity>& disturber, const engine::Ref<HitEntity>& victim,
                      const engine::Vector3& position, float range);
    // Live, active NPC statuses not of the player's side within `radius`, optionally only those on the
    // player's line of sight.
    // The nearest registered entity strictly within `radius` of `pos`, skipping objects tagged
    // `ignoreTag`; null when none.
    engine::Ref<HitEntity> Find(const engine::Vector3& pos, float radius, std::string_view ignoreTag) const;
    // The first registered player body that is a humanoid driven here; null when there is none.
    engine::Ref<HitEntity> Player() const;
    // Clears an area: NPCs and vehicles within `radius` go back to their pools, and the living ragdolls
    // there end as dead 0.2 s later.
    void ReturnToPoolAllEnemiesAroundPoint(const engine::Vector3& point, float radius);
    std::vector<engine::Ref<Game::Enemy::BaseStatusNPC>> FindAllClosestNPCs(
        const engine::Vector3& aroundPosition, float radius, bool onPlayerSignlineOnly) const;

    // Each death whose last hit came from the player's body, whatever the sides.
    engine::Event<PlayerKill> PlayerKillEvent;

private:
    static void ResetStatics();

    static std::unique_ptr<EntityManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    // Drops the references to what is gone. The registry outlives the scenes (every death loads the game
    // scene again), so each walk prunes what it walks; pruning changes nothing a caller can ask about.
    void PruneDead() const;

    mutable std::unordered_set<engine::Ref<HitEntity>> enemies;
    mutable std::unordered_set<engine::Ref<HitEntity>> players;
    mutable std::unordered_set<engine::Ref<HitEntity>> killedEntities;
    mutable std::unordered_set<engine::Ref<Game::Enemy::RagdollStatus>> livingRagdolls;
    // The time of each disturber's last area alarm.
    mutable std::unordered_map<engine::Ref<HitEntity>, float> overallCallers;
};
