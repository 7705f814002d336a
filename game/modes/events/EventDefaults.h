#pragma once

#include <cstdint>
#include <string>

#include "game/modes/events/IEvent.h"

// An event hearer that ignores every event: the hearers derive from it and override the events they count.
class EventDefaults : public IEvent {
public:
    void PlayerDeadEvent(SuicideAchievment::DethType /*type*/) override {}
    void NpcKilledEvent(const engine::Vector3& /*position*/, Faction /*npcFaction*/,
                        const engine::Ref<HitEntity>& /*victim*/,
                        const engine::Ref<HitEntity>& /*killer*/) override {}
    void PickedQwestItemEvent(const engine::Vector3& /*position*/,
                              Game::GlobalComponent::Qwest::QwestPickupType /*pickupType*/,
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

protected:
    EventDefaults() = default;
    EventDefaults(const EventDefaults&) = default;
    EventDefaults& operator=(const EventDefaults&) = default;
};
