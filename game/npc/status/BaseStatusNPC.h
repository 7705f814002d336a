#pragma once

#include "engine/core/Ref.h"
#include "game/character/damage/HitEntity.h"
#include "game/npc/ActionType.h"

namespace Game::Enemy {

// The damage-taking part of a pooled NPC. So far what the area alarms read and call.
class BaseStatusNPC : public HitEntity {
    ENGINE_COMPONENT(BaseStatusNPC)

public:
    // The NPC's designer links that the alarms read.
    struct SpecificNpcLinks {
        ActionType SmartActionType = ActionType::Neutral;
    };

    BaseStatusNPC() = default;
    BaseStatusNPC(const BaseStatusNPC&) = default;

    SpecificNpcLinks NpcLinks;

    // The NPC turns against the disturber. Nothing yet in the base: the NPC's controllers answer it.
    virtual void OnStatusAlarm(const engine::Ref<HitEntity>& disturber);
};

}  // namespace Game::Enemy
