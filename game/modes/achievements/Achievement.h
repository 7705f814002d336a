#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/modes/events/IEvent.h"

// A long-term goal that survives new games. Achievements sit under the event bus's object, which
// initialises, loads and saves them and hands its events to those not yet done. The base ignores every
// event; the kinds count the ones they need.
class Achievement : public engine::Behaviour, public IEvent {
    ENGINE_COMPONENT(Achievement)

public:
    // The progress of one achievement as it is stored, whole, under the achievement's name.
    struct SaveLoadAchievmentStruct {
        SaveLoadAchievmentStruct() = default;
        SaveLoadAchievmentStruct(bool isDone, int32_t achiveCounter, int32_t achiveTarget)
            : isDone(isDone), achiveCounter(achiveCounter), achiveTarget(achiveTarget) {}

        bool isDone = false;
        int32_t achiveCounter = 0;
        int32_t achiveTarget = 0;
    };

    Achievement() = default;
    Achievement(const Achievement&) = default;

    // Shown, and the key the progress is stored under.
    std::string achievementName = "NoNameAchievment";
    std::string achievementDiscription = "NoNameAchievment";
    SaveLoadAchievmentStruct achiveParams;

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

    // Not done, nothing counted, no target.
    virtual void Init();
    // Stores the progress under the achievement's name.
    virtual void SaveAchiev();
    // Reads the stored progress (the current one when none is stored); a failed read starts over.
    virtual void LoadAchiev();
};
