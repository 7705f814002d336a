#pragma once

#include <cstdint>
#include <string>

#include "game/modes/events/IEvent.h"

namespace Game::GlobalComponent::Qwest {

// A step of a quest. It hears the game events while it is its quest's current task; the base ignores them
// all, the task kinds override the ones they count.
class BaseTask : public IEvent {
public:
    BaseTask() = default;
    BaseTask(const BaseTask&) = default;
    BaseTask& operator=(const BaseTask&) = default;

    // The task's line in the quest journal.
    std::string TaskText;

    void PlayerDeadEvent(SuicideAchievment::DethType /*type*/) override {}
    void NpcKilledEvent(const engine::Vector3& /*position*/, Faction /*npcFaction*/,
                        const engine::Ref<HitEntity>& /*victim*/,
                        const engine::Ref<HitEntity>& /*killer*/) override {}
    void PickedQwestItemEvent(const engine::Vector3& /*position*/, QwestPickupType /*pickupType*/,
                              const TaskRef& /*relatedTask*/) override {}
    void PointReachedEvent(const engine::Vector3& /*position*/, const TaskRef& /*task*/) override {}
    void PointReachedByVehicleEvent(const engine::Vector3& /*position*/, const TaskRef& /*task*/,
                                    const VehicleRef& /*vehicle*/) override {}
    void GetIntoVehicleEvent(const VehicleRef& /*vehicle*/) override {}
    void GetOutVehicleEvent(const VehicleRef& /*vehicle*/) override {}
    void PickUpCollectionEvent(const std::string& /*collectionName*/) override {}
    void GetLevelEvent(int32_t /*level*/) override {}
    void GetShopEvent() override {}
    void VehicleDrawingEvent(const VehicleRef& /*vehicle*/) override {}
    void ScanningEvent() override {}
    void ItemEquiped(int32_t /*item*/) override {}
};

}  // namespace Game::GlobalComponent::Qwest
