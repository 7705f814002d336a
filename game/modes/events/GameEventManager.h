#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/modes/events/IEvent.h"

namespace Game::GlobalComponent::Qwest {

// Owns the game-wide event bus of the game scene and the training room. Raisers call the bus's operations
// and never know who listens.
class GameEventManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameEventManager)

public:
    // The bus: each event is handed to the running quests' tasks, then the open achievements, then the
    // training flow, each kind as the Parts that build them register.
    class GameEvent : public IEvent {
    public:
        void NpcKilledEvent(const engine::Vector3& position, Faction npcFaction,
                            const engine::Ref<HitEntity>& victim,
                            const engine::Ref<HitEntity>& killer) override;
        void GetLevelEvent(int32_t level) override;
    };

    // Throws "GameEventManager is not initialized" when none is registered.
    static GameEventManager& Instance();

    void Awake() override;
    void OnDestroy() override;

    // Created with the manager and never replaced.
    GameEvent Event;

private:
    static void ResetStatics();

    static engine::Ref<GameEventManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::GlobalComponent::Qwest
