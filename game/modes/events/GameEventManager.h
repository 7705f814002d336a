#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "game/modes/achievements/Achievement.h"
#include "game/modes/events/IEvent.h"
#include "game/modes/quests/DirectionArrow.h"
#include "game/modes/quests/Qwest.h"

namespace Game::GlobalComponent::Training {
class TrainingFlowManager;
}

namespace Game::MiniMap {
class MarkForMiniMap;
}

namespace Game::GlobalComponent::Qwest {

// Owns the game-wide event bus of the game scene and the training room, the quest lists and the
// achievements. Raisers call the bus's operations and never know who listens.
class GameEventManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameEventManager)

public:
    // The bus. Each event goes first to the running quests' current tasks (only to the timed quest while
    // one runs), then to the open achievements, then to the training flow when there is one; which of the
    // three an event reaches is fixed per event. Each delivery walks its listeners as they were when it
    // began: one removed meanwhile still hears the event, one added does not.
    class GameEvent : public IEvent {
    public:
        using QwestAction = std::function<void(Qwest&)>;
        using AchievementAction = std::function<void(Achievement&)>;
        using TriggerAction = std::function<void(Training::TrainingFlowManager&)>;

        explicit GameEvent(GameEventManager& manager);
        GameEvent(const GameEvent&) = delete;
        GameEvent& operator=(const GameEvent&) = delete;

        void PlayerDeadEvent(SuicideAchievment::DethType type) override;
        void NpcKilledEvent(const engine::Vector3& position, Faction npcFaction,
                            const engine::Ref<HitEntity>& victim,
                            const engine::Ref<HitEntity>& killer) override;
        void PickedQwestItemEvent(const engine::Vector3& position, QwestPickupType pickupType,
                                  const TaskRef& relatedTask) override;
        void PointReachedEvent(const engine::Vector3& position, const TaskRef& task) override;
        void PointReachedByVehicleEvent(const engine::Vector3& position, const TaskRef& task,
                                        const VehicleRef& vehicle) override;
        void GetIntoVehicleEvent(const VehicleRef& vehicle) override;
        void GetOutVehicleEvent(const VehicleRef& vehicle) override;
        void PickUpCollectionEvent(const std::string& collectionName) override;
        void GetLevelEvent(int32_t level) override;
        void GetShopEvent() override;
        void VehicleDrawingEvent(const VehicleRef& vehicle) override;
        void ScanningEvent() override;
        void ItemEquiped(int32_t item) override;

    private:
        void ByPass(const QwestAction& action) const;
        void ByByPass(const AchievementAction& action) const;
        void ByByByPass(const TriggerAction& action) const;

        GameEventManager& manager;
        // The argument-less deliveries, made once.
        const QwestAction questPlayerDead;
        const QwestAction questScanning;
        const AchievementAction achievementShop;
        const TriggerAction trainingScanning;
    };

    GameEventManager();
    // Designer values; the bus and the lists are the new manager's own.
    GameEventManager(const GameEventManager& other);

    // Throws "GameEventManager is not initialized" when none is registered.
    static GameEventManager& Instance();

    // Stores every achievement, then the collections.
    void SaveAchievements() const;
    void LoadAchievements();
    // The quest set-up, half a second after start-up, once the scene's other managers are up.
    void DefferedQuestInit();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Created with the manager and never replaced.
    GameEvent Event;
    engine::Ref<DirectionArrow> QwestArrow;
    engine::Ref<Game::MiniMap::MarkForMiniMap> MMMark;
    // Parent of the quests' start marks on the minimap.
    engine::Ref<engine::Transform> MapMarksListTransform;
    std::shared_ptr<Qwest> MarkedQwest;
    // The running timed quest, or none.
    std::shared_ptr<Qwest> CurrentTimeQwest;
    bool AchievmentsReset = false;
    // Not yet done; they hear the events.
    std::vector<engine::Ref<Achievement>> activeAchievements;
    std::vector<engine::Ref<Achievement>> allAchievements;
    std::vector<std::shared_ptr<Qwest>> ActiveQwests;
    std::vector<std::shared_ptr<Qwest>> availableQwests;
    std::vector<std::shared_ptr<Qwest>> allQwests;
    // The pop-up a completed achievement shows.
    engine::Ref<engine::GameObject> achievmentUI;

    static constexpr const char* HardResetKey = "HardReset";

private:
    static void ResetStatics();
    void HideQuestMarks() const;
    void SetUpAchievements();

    static engine::Ref<GameEventManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    uint64_t exitInMenuToken = 0;
    uint64_t pausePanelToken = 0;
};

}  // namespace Game::GlobalComponent::Qwest
