/*
 * Checks how game events travel from the manager to quests, achievements and the training flow,
 * and how achievement progress is stored, loaded and reset. Recording listeners append a line to
 * one shared list, so a comparison with the expected list covers receivers, order and repeats at
 * once. Tests that need stored progress write it before building the manager, because start-up is
 * when it is read.
 */
#include "game/modes/events/GameEventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/save/BaseProfile.h"
#include "game/modes/training/TrainingFlowManager.h"
#include "game/ui/minimap/MarkForMiniMap.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

using Game::GlobalComponent::Qwest::BaseTask;
using Game::GlobalComponent::Qwest::Qwest;
using Game::GlobalComponent::Training::TrainingFlowManager;
using Manager = Game::GlobalComponent::Qwest::GameEventManager;
using DethType = SuicideAchievment::DethType;

// Who heard what, in the order heard.
std::vector<std::string> heard;

// The enum value is used as an index, so the name table has to list its entries in the order of
// the enum.
std::string DeathName(DethType type) {
    return std::string(SuicideAchievment::DethTypeNames[static_cast<size_t>(type)].second);
}

// A quest task that records the four events overridden here, each under its own name; a missing
// line in the list therefore means that the quest was not told.
class RecordingTask : public BaseTask {
public:
    explicit RecordingTask(std::string name) : name(std::move(name)) {}
    void PlayerDeadEvent(DethType type) override { heard.push_back(name + " dead " + DeathName(type)); }
    void NpcKilledEvent(const engine::Vector3&, Faction, const engine::Ref<HitEntity>&,
                        const engine::Ref<HitEntity>&) override {
        heard.push_back(name + " kill");
    }
    void GetShopEvent() override { heard.push_back(name + " shop"); }
    void ScanningEvent() override { heard.push_back(name + " scan"); }

    std::string name;
};

class RecordingAchievement : public Achievement {
    ENGINE_COMPONENT(RecordingAchievement)

public:
    void PlayerDeadEvent(DethType type) override {
        heard.push_back(achievementName + " dead " + DeathName(type));
    }
    void NpcKilledEvent(const engine::Vector3&, Faction, const engine::Ref<HitEntity>&,
                        const engine::Ref<HitEntity>&) override {
        heard.push_back(achievementName + " kill");
        // The hook runs after the line is recorded and while the delivery is still under way,
        // which lets a test change the list of listeners in mid-event.
        if (onKill)
            onKill();
    }
    void GetShopEvent() override { heard.push_back(achievementName + " shop"); }
    void ScanningEvent() override { heard.push_back(achievementName + " scan"); }
    void Init() override {
        Achievement::Init();
        // Set after the base Init so that it has the last word; the hard reset test expects this 3
        // in the stored record.
        achiveParams.achiveTarget = 3;
    }

    std::function<void()> onKill;
};

// Records kills and scans. It has no override for deaths or shop visits, so the list says nothing
// about whether the training flow got those.
class RecordingTraining : public TrainingFlowManager {
    ENGINE_COMPONENT(RecordingTraining)

public:
    void NpcKilledEvent(const engine::Vector3&, Faction, const engine::Ref<HitEntity>&,
                        const engine::Ref<HitEntity>&) override {
        heard.push_back("training kill");
    }
    void ScanningEvent() override { heard.push_back("training scan"); }
};

// The fixture takes the name GameEventManager for the test suite, so the component under test is
// written as Manager throughout.
class GameEventManager : public game_test::SaveStoreFixture {
protected:
    // The list is a global that outlives a test, so lines left by the one before have to go.
    GameEventManager() { heard.clear(); }

    // The manager with achievements named after `names` on its object and a child, set up as in a scene.
    Manager& Make(const std::vector<std::string>& names) {
        const auto object = engine::GameObject::Create("GameEventManager");
        // Components added to an inactive object do not wake. By the time it is activated, the
        // achievements are in place and carry their names, which are also the keys of their stored
        // progress.
        object->SetActive(false);
        const auto child = engine::GameObject::Create("Achievements", engine::MakeRef(object->transform()));
        for (size_t i = 0; i < names.size(); ++i) {
            // The first achievement sits on the manager's object and the rest on the child, so the
            // manager has to gather from both. With three names, the second and third share the
            // child.
            const auto achievement = (i == 0 ? object : child)->AddComponent<RecordingAchievement>();
            achievement->achievementName = names[i];
        }
        object->AddComponent<Manager>();
        object->SetActive(true);
        // With a manager already registered this returns that earlier one, not the one just built.
        return Manager::Instance();
    }
    // Puts a quest with a single recording task on the active list and returns it, so that a test
    // can also make it the timed one.
    static std::shared_ptr<Qwest> RunningQwest(Manager& manager, const std::string& name) {
        auto qwest = std::make_shared<Qwest>(
            std::vector<std::shared_ptr<BaseTask>>{std::make_shared<RecordingTask>(name)});
        manager.ActiveQwests.push_back(qwest);
        return qwest;
    }
    static void Kill(Manager& manager) {
        // Position, faction and the two empty entities do not matter here, since the recorders
        // ignore their arguments.
        manager.Event.NpcKilledEvent(engine::Vector3::zero(), Faction::Civilian, nullptr, nullptr);
    }
};

TEST_F(GameEventManager, AnEventReachesQuestsThenAchievementsThenTheTrainingFlow) {
    Manager& manager = Make({"first", "second"});
    RunningQwest(manager, "quest A");
    RunningQwest(manager, "quest B");
    engine::GameObject::Create("Training")->AddComponent<RecordingTraining>();
    Kill(manager);
    EXPECT_EQ(heard, (std::vector<std::string>{"quest A kill", "quest B kill", "first kill", "second kill",
                                               "training kill"}));

    // A running timed quest takes the events for itself.
    heard.clear();
    // The timed quest is on the active list too, yet it hears the kill once, and quests A and B
    // hear nothing. Achievements and training are not affected by it.
    manager.CurrentTimeQwest = RunningQwest(manager, "timed");
    Kill(manager);
    EXPECT_EQ(heard, (std::vector<std::string>{"timed kill", "first kill", "second kill", "training kill"}));
}

TEST_F(GameEventManager, EachEventReachesOnlyItsOwnKindsOfListener) {
    Manager& manager = Make({"achievement"});
    RunningQwest(manager, "quest");
    engine::GameObject::Create("Training")->AddComponent<RecordingTraining>();
    struct Case {
        void (*raise)(Manager&);
        std::vector<std::string> expected;
    };
    // The death is raised as Drowing, but the quest is told None and the achievement gets the real
    // cause. The shop visit passes the quest by and the scan passes the achievement by, although
    // both would record them.
    const Case cases[] = {
        {[](Manager& m) { m.Event.PlayerDeadEvent(DethType::Drowing); },
         {"quest dead None", "achievement dead Drowing"}},
        {[](Manager& m) { m.Event.GetShopEvent(); }, {"achievement shop"}},
        {[](Manager& m) { m.Event.ScanningEvent(); }, {"quest scan", "training scan"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        c.raise(manager);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(GameEventManager, AListenerRemovedDuringADeliveryStillHearsItAndOneAddedDoesNot) {
    Manager& manager = Make({"first", "second", "third"});
    const engine::Ref<RecordingAchievement> first = manager.activeAchievements[0].As<RecordingAchievement>();
    // The first completes on the kill: it leaves the open list and brings back nothing new.
    first->onKill = [&manager] {
        const auto removed = manager.activeAchievements[1];
        // The list goes from first, second, third to third, second, second: two are erased and the
        // second is appended twice.
        manager.activeAchievements.erase(manager.activeAchievements.begin(),
                                         manager.activeAchievements.begin() + 2);
        manager.activeAchievements.push_back(removed);
        manager.activeAchievements.push_back(removed);
    };
    Kill(manager);
    // The running delivery still follows the list as it was when the kill was raised, so changing
    // it in a handler neither skips nor repeats a listener.
    EXPECT_EQ(heard, (std::vector<std::string>{"first kill", "second kill", "third kill"}));
    heard.clear();
    first->onKill = nullptr;
    Kill(manager);
    // The next kill follows the changed list; the second is on it twice and so hears it twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"third kill", "second kill", "second kill"}));
}

TEST_F(GameEventManager, AHardResetStoresEveryAchievementAfreshBeforeLoading) {
    BaseProfile::StoreValue(Achievement::SaveLoadAchievmentStruct(true, 3, 3), "done");
    BaseProfile::StoreValue(Achievement::SaveLoadAchievmentStruct(false, 2, 3), "half");
    BaseProfile::StoreValue(true, Manager::HardResetKey);
    Manager& manager = Make({"done", "half"});
    // The fallback is true, so the check passes only if false was really stored: the reset uses up
    // its own request and will not run again at the next start.
    EXPECT_FALSE(BaseProfile::ResolveValue<bool>(Manager::HardResetKey, true));
    // Both are open again, including the one stored as completed, which an ordinary start would
    // leave out.
    ASSERT_EQ(manager.activeAchievements.size(), 2u);
    const auto stored = BaseProfile::ResolveValue<Achievement::SaveLoadAchievmentStruct>("half", {});
    EXPECT_EQ(stored.achiveCounter, 0);
    EXPECT_EQ(stored.achiveTarget, 3);
}

TEST_F(GameEventManager, StoredProgressIsLoadedAndSavedOnPauseButNotOnResume) {
    BaseProfile::StoreValue(Achievement::SaveLoadAchievmentStruct(true, 3, 3), "done");
    BaseProfile::StoreValue(Achievement::SaveLoadAchievmentStruct(false, 2, 3), "half");
    Manager& manager = Make({"done", "half"});
    // The completed achievement is loaded but not kept among the active ones, so index 0 is
    // "half".
    ASSERT_EQ(manager.activeAchievements.size(), 1u);
    EXPECT_EQ(manager.activeAchievements[0]->achiveParams.achiveCounter, 2);

    // Memory now says 1 and the store says 2, which shows for each call below whether it saved.
    manager.activeAchievements[0]->achiveParams.achiveCounter = 1;
    manager.OnApplicationPause(false);
    EXPECT_EQ(BaseProfile::ResolveValue<Achievement::SaveLoadAchievmentStruct>("half", {}).achiveCounter, 2);
    manager.OnApplicationPause(true);
    EXPECT_EQ(BaseProfile::ResolveValue<Achievement::SaveLoadAchievmentStruct>("half", {}).achiveCounter, 1);
}

TEST_F(GameEventManager, StartUpHidesTheQuestMarksOnTheMinimap) {
    const auto marks = engine::GameObject::Create("MapMarks");
    const auto mark = engine::GameObject::Create("QuestStart", engine::MakeRef(marks->transform()))
                          ->AddComponent<Game::MiniMap::MarkForMiniMap>();
    ASSERT_TRUE(mark->drawing());
    const auto object = engine::GameObject::Create("GameEventManager");
    object->SetActive(false);
    // Assigned while the object is inactive, because the marks are hidden during start-up, when
    // the manager wakes.
    object->AddComponent<Manager>()->MapMarksListTransform = engine::MakeRef(marks->transform());
    object->SetActive(true);
    EXPECT_FALSE(mark->drawing());
}

TEST_F(GameEventManager, OnlyTheFirstManagerRegisters) {
    Manager& first = Make({});
    Make({});
    EXPECT_EQ(&Manager::Instance(), &first);
    // This one is added to an active object and wakes at once, unlike the one from Make, which
    // wakes on activation. Neither replaces the first.
    engine::GameObject::Create("Other")->AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &first);
}

}  // namespace
