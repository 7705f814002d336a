#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "game/modes/events/IEvent.h"

namespace Game::GlobalComponent::Training {

// The training room's controller. So far the events it hears from the event bus; its reactions come with
// the training flow itself.
class TrainingFlowManager : public engine::Behaviour {
    ENGINE_COMPONENT(TrainingFlowManager)

public:
    // The one registered when created, else the one in the scene; null where there is none.
    static TrainingFlowManager* Instance();

    virtual void ItemEquipedEvent(int32_t /*item*/) {}
    virtual void PointReachEvent(const engine::Vector3& /*position*/, const IEvent::TaskRef& /*task*/) {}
    virtual void NpcKilledEvent(const engine::Vector3& /*position*/, Faction /*npcFaction*/,
                                const engine::Ref<HitEntity>& /*victim*/,
                                const engine::Ref<HitEntity>& /*killer*/) {}
    virtual void ScanningEvent() {}

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<TrainingFlowManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::GlobalComponent::Training
