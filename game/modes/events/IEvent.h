#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/character/factions/Faction.h"
#include "game/modes/achievements/SuicideAchievment.h"
#include "game/modes/quests/QwestPickupType.h"

class HitEntity;

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::GlobalComponent::Qwest {
class BaseTask;
}

// The game events that quest tasks, achievements and the training flow hear, raised through the event bus
// (GameEventManager's Event). Every implementer handles them in this order.
class IEvent {
public:
    using TaskRef = std::shared_ptr<Game::GlobalComponent::Qwest::BaseTask>;
    using VehicleRef = engine::Ref<Game::Vehicle::DrivableVehicle>;

    virtual ~IEvent() = default;

    virtual void PlayerDeadEvent(SuicideAchievment::DethType type) = 0;
    // Every death of a body, the player's included; the killer is the last attacker and may be none.
    virtual void NpcKilledEvent(const engine::Vector3& position, Faction npcFaction,
                                const engine::Ref<HitEntity>& victim,
                                const engine::Ref<HitEntity>& killer) = 0;
    virtual void PickedQwestItemEvent(const engine::Vector3& position,
                                      Game::GlobalComponent::Qwest::QwestPickupType pickupType,
                                      const TaskRef& relatedTask) = 0;
    virtual void PointReachedEvent(const engine::Vector3& position, const TaskRef& task) = 0;
    virtual void PointReachedByVehicleEvent(const engine::Vector3& position, const TaskRef& task,
                                            const VehicleRef& vehicle) = 0;
    virtual void GetIntoVehicleEvent(const VehicleRef& vehicle) = 0;
    virtual void GetOutVehicleEvent(const VehicleRef& vehicle) = 0;
    // The name of the collection kind completed.
    virtual void PickUpCollectionEvent(const std::string& collectionName) = 0;
    virtual void GetLevelEvent(int32_t level) = 0;
    virtual void GetShopEvent() = 0;
    // A driven vehicle deep in water, in every physics step.
    virtual void VehicleDrawingEvent(const VehicleRef& vehicle) = 0;
    virtual void ScanningEvent() = 0;
    // The item's ID.
    virtual void ItemEquiped(int32_t item) = 0;

protected:
    IEvent() = default;
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;
};
