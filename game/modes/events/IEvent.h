#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/character/factions/Faction.h"

class HitEntity;

// The game events that quest tasks, achievements and the training flow hear, raised through the event bus
// (GameEventManager's Event).
class IEvent {
public:
    virtual ~IEvent() = default;

    // Every death of a body, the player's included; the killer is the last attacker and may be none.
    virtual void NpcKilledEvent(const engine::Vector3& position, Faction npcFaction,
                                const engine::Ref<HitEntity>& victim,
                                const engine::Ref<HitEntity>& killer) = 0;
    virtual void GetLevelEvent(int32_t level) = 0;

protected:
    IEvent() = default;
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;
};
