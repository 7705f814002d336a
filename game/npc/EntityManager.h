#pragma once

#include <memory>
#include <unordered_set>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

class HitEntity;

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

    // Each death whose last hit came from the player's body, whatever the sides.
    engine::Event<PlayerKill> PlayerKillEvent;

private:
    static void ResetStatics();

    static std::unique_ptr<EntityManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    std::unordered_set<engine::Ref<HitEntity>> enemies;
    std::unordered_set<engine::Ref<HitEntity>> players;
    std::unordered_set<engine::Ref<HitEntity>> killedEntities;
};
