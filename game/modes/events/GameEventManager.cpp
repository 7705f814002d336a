/*
 * Passes game events on to quests, achievements and the training flow, and runs the achievements'
 * life cycle. Awake registers the first manager, then initialises, loads and filters the
 * achievements; events raised on Event afterwards go out through ByPass (quests), ByByPass (open
 * achievements) and ByByByPass (training). The bus holds no lists of its own but reads the
 * manager's at each raise. Progress is stored when the menu or pause panel signals, and when the
 * application pauses or quits.
 */
#include "game/modes/events/GameEventManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/core/save/BaseProfile.h"
#include "game/modes/training/TrainingFlowManager.h"
#include "game/ui/minimap/MarkForMiniMap.h"
#include "game/ui/screen/UIGame.h"
#include "game/world/collections/CollectionPickUpsManager.h"

namespace Game::GlobalComponent::Qwest {

using Training::TrainingFlowManager;

engine::Ref<GameEventManager> GameEventManager::instance;
const engine::StaticResetRegistrar GameEventManager::s_reset{&GameEventManager::ResetStatics};

void GameEventManager::ResetStatics() {
    instance = nullptr;
}

// Makes no search and never returns null, so callers must come after the manager's Awake and
// before its OnDestroy.
GameEventManager& GameEventManager::Instance() {
    if (!instance)
        throw std::runtime_error("GameEventManager is not initialized");
    return *instance;
}

// Event is the first field built, so the others do not exist yet; GameEvent may only keep the
// reference here. The registered name must match the one Awake passes to Invoke.
GameEventManager::GameEventManager() : Event(*this) {
    RegisterOperation("DefferedQuestInit", &GameEventManager::DefferedQuestInit);
}

// The bus is bound to the copy itself, since one tied to the source would deliver to the source's
// lists. The copy's lists start empty, and its own Awake fills those of the achievements.
GameEventManager::GameEventManager(const GameEventManager& other)
    : Behaviour(other),
      Event(*this),
      QwestArrow(other.QwestArrow),
      MMMark(other.MMMark),
      MapMarksListTransform(other.MapMarksListTransform),
      achievmentUI(other.achievmentUI) {}

void GameEventManager::Awake() {
    // The first manager to wake stays registered. A later one does not subscribe, so the menu
    // signals save once, but it still runs the set-up below.
    if (!instance) {
        instance = engine::Ref<GameEventManager>(this);
        const engine::Ref<engine::Object> self(this);
        exitInMenuToken = UIGame::OnExitInMenu.AddOwned(self, [this] { SaveAchievements(); });
        pausePanelToken = UIGame::OnPausePanelOpen.AddOwned(self, [this] { SaveAchievements(); });
    }
    HideQuestMarks();
    // Must be read before SetUpAchievements, which decides by this flag whether to wipe the stored
    // progress.
    AchievmentsReset = BaseProfile::ResolveValue<bool>(HardResetKey, false);
    if (QwestArrow)
        QwestArrow->gameObject().SetActive(false);
    SetUpAchievements();
    // The other managers of the scene are set up by then.
    Invoke("DefferedQuestInit", 0.5f);
}

void GameEventManager::OnDestroy() {
    // Only the registered manager holds subscriptions, so any other has nothing to undo and must
    // leave the instance alone.
    if (instance != engine::Ref<GameEventManager>(this))
        return;
    UIGame::OnExitInMenu.Remove(exitInMenuToken);
    UIGame::OnPausePanelOpen.Remove(pausePanelToken);
    instance = nullptr;
}

void GameEventManager::OnApplicationPause(bool paused) {
    // A mobile system may end a paused application without a quit call, so this can be the last
    // chance to save. Resuming stores nothing.
    if (paused)
        SaveAchievements();
}

void GameEventManager::OnApplicationQuit() {
    SaveAchievements();
}

void GameEventManager::HideQuestMarks() const {
    if (!MapMarksListTransform)
        return;
    for (const auto& mark :
         MapMarksListTransform->gameObject().GetComponentsInChildren<Game::MiniMap::MarkForMiniMap>(true))
        mark->HideIcon();
}

void GameEventManager::SetUpAchievements() {
    allAchievements.clear();
    activeAchievements.clear();
    for (const engine::Ref<Achievement>& achievement :
         gameObject().GetComponentsInChildren<Achievement>(true)) {
        // Comes before loading, because LoadAchiev falls back on the current values when nothing
        // is stored.
        achievement->Init();
        allAchievements.push_back(achievement);
    }
    if (AchievmentsReset) {
        // Stores every achievement as Init left it: the player's progress is wiped.
        SaveAchievements();
        // Lowers the stored flag once the wipe is written; otherwise each start would wipe the
        // progress again.
        BaseProfile::StoreValue(false, HardResetKey);
    }
    // Has to precede the filter below: whether an achievement is done is known only after its
    // stored state is read.
    LoadAchievements();
    for (const engine::Ref<Achievement>& achievement : allAchievements) {
        if (!achievement->achiveParams.isDone)
            activeAchievements.push_back(achievement);
    }
}

void GameEventManager::SaveAchievements() const {
    // Walks the full list, not the active one, so finished achievements are stored as well.
    for (const engine::Ref<Achievement>& achievement : allAchievements) {
        if (achievement)
            achievement->SaveAchiev();
    }
    if (const CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
        collections->SaveCollections();
}

void GameEventManager::LoadAchievements() {
    for (const engine::Ref<Achievement>& achievement : allAchievements) {
        if (achievement)
            achievement->LoadAchiev();
    }
}

// The quests are set up here once they are loaded from their asset.
void GameEventManager::DefferedQuestInit() {}

// These four actions capture nothing, so one std::function each serves every raise. Events with
// arguments to pass on build theirs per call.
GameEventManager::GameEvent::GameEvent(GameEventManager& manager)
    : manager(manager),
      questPlayerDead(
          [](Qwest& qwest) { qwest.GetCurrentTask()->PlayerDeadEvent(SuicideAchievment::DethType::None); }),
      questScanning([](Qwest& qwest) { qwest.GetCurrentTask()->ScanningEvent(); }),
      achievementShop([](Achievement& achievement) { achievement.GetShopEvent(); }),
      trainingScanning([](TrainingFlowManager& training) { training.ScanningEvent(); }) {}

// Works on a copy of the list, so a task may start or end quests while it handles the event, and
// the shared pointers keep those quests alive until the end. Each quest in ActiveQwests needs a
// current task, as the actions dereference it unchecked.
void GameEventManager::GameEvent::ByPass(const QwestAction& action) const {
    const std::vector<std::shared_ptr<Qwest>> qwests = manager.ActiveQwests;
    for (const std::shared_ptr<Qwest>& qwest : qwests) {
        // A running timed quest takes every event for itself; the others do not catch up later.
        if (!manager.CurrentTimeQwest || qwest == manager.CurrentTimeQwest)
            action(*qwest);
    }
}

// The copy lets an achievement leave the active list from inside its own handler without upsetting
// the loop.
void GameEventManager::GameEvent::ByByPass(const AchievementAction& action) const {
    const std::vector<engine::Ref<Achievement>> achievements = manager.activeAchievements;
    for (const engine::Ref<Achievement>& achievement : achievements) {
        if (achievement)
            action(*achievement);
    }
}

// Looked up at each raise, so a training flow that appears later is heard without registering
// here.
void GameEventManager::GameEvent::ByByByPass(const TriggerAction& action) const {
    if (TrainingFlowManager* training = TrainingFlowManager::Instance())
        action(*training);
}

void GameEventManager::GameEvent::PlayerDeadEvent(SuicideAchievment::DethType type) {
    // Quests hear every death alike; achievements tell the kinds apart.
    ByPass(questPlayerDead);
    // A Falling death thus reaches the quest tasks as None and the achievements as Falling.
    ByByPass([type](Achievement& achievement) { achievement.PlayerDeadEvent(type); });
}

void GameEventManager::GameEvent::NpcKilledEvent(const engine::Vector3& position, Faction npcFaction,
                                                 const engine::Ref<HitEntity>& victim,
                                                 const engine::Ref<HitEntity>& killer) {
    // The lambdas refer to the caller's arguments, which works because each delivery ends before
    // this call returns. An action kept for later would need copies.
    ByPass(
        [&](Qwest& qwest) { qwest.GetCurrentTask()->NpcKilledEvent(position, npcFaction, victim, killer); });
    ByByPass(
        [&](Achievement& achievement) { achievement.NpcKilledEvent(position, npcFaction, victim, killer); });
    ByByByPass([&](TrainingFlowManager& training) {
        training.NpcKilledEvent(position, npcFaction, victim, killer);
    });
}

void GameEventManager::GameEvent::PickedQwestItemEvent(const engine::Vector3& position,
                                                       QwestPickupType pickupType,
                                                       const TaskRef& relatedTask) {
    ByPass([&](Qwest& qwest) {
        qwest.GetCurrentTask()->PickedQwestItemEvent(position, pickupType, relatedTask);
    });
    ByByPass([&](Achievement& achievement) {
        achievement.PickedQwestItemEvent(position, pickupType, relatedTask);
    });
}

void GameEventManager::GameEvent::PointReachedEvent(const engine::Vector3& position, const TaskRef& task) {
    ByPass([&](Qwest& qwest) { qwest.GetCurrentTask()->PointReachedEvent(position, task); });
    ByByPass([&](Achievement& achievement) { achievement.PointReachedEvent(position, task); });
    // PointReachEvent is the training flow's own method, not one of IEvent, so a change to the
    // interface must be carried over here by hand.
    ByByByPass([&](TrainingFlowManager& training) { training.PointReachEvent(position, task); });
}

void GameEventManager::GameEvent::PointReachedByVehicleEvent(const engine::Vector3& position,
                                                             const TaskRef& task, const VehicleRef& vehicle) {
    ByPass(
        [&](Qwest& qwest) { qwest.GetCurrentTask()->PointReachedByVehicleEvent(position, task, vehicle); });
    ByByPass(
        [&](Achievement& achievement) { achievement.PointReachedByVehicleEvent(position, task, vehicle); });
}

void GameEventManager::GameEvent::GetIntoVehicleEvent(const VehicleRef& vehicle) {
    ByPass([&](Qwest& qwest) { qwest.GetCurrentTask()->GetIntoVehicleEvent(vehicle); });
    ByByPass([&](Achievement& achievement) { achievement.GetIntoVehicleEvent(vehicle); });
}

void GameEventManager::GameEvent::GetOutVehicleEvent(const VehicleRef& vehicle) {
    ByPass([&](Qwest& qwest) { qwest.GetCurrentTask()->GetOutVehicleEvent(vehicle); });
    ByByPass([&](Achievement& achievement) { achievement.GetOutVehicleEvent(vehicle); });
}

// This event and the next three go to achievements alone; a quest task that overrides them hears
// nothing through the bus.
void GameEventManager::GameEvent::PickUpCollectionEvent(const std::string& collectionName) {
    ByByPass([&](Achievement& achievement) { achievement.PickUpCollectionEvent(collectionName); });
}

void GameEventManager::GameEvent::GetLevelEvent(int32_t level) {
    ByByPass([level](Achievement& achievement) { achievement.GetLevelEvent(level); });
}

void GameEventManager::GameEvent::GetShopEvent() {
    ByByPass(achievementShop);
}

// Repeats are passed on unfiltered, so an achievement that counts vehicles must tell them apart
// itself.
void GameEventManager::GameEvent::VehicleDrawingEvent(const VehicleRef& vehicle) {
    ByByPass([&](Achievement& achievement) { achievement.VehicleDrawingEvent(vehicle); });
}

// Achievements are left out here and in ItemEquiped, so overriding either in an achievement has no
// effect through the bus.
void GameEventManager::GameEvent::ScanningEvent() {
    ByPass(questScanning);
    ByByByPass(trainingScanning);
}

void GameEventManager::GameEvent::ItemEquiped(int32_t item) {
    ByPass([item](Qwest& qwest) { qwest.GetCurrentTask()->ItemEquiped(item); });
    ByByByPass([item](TrainingFlowManager& training) { training.ItemEquipedEvent(item); });
}

}  // namespace Game::GlobalComponent::Qwest
