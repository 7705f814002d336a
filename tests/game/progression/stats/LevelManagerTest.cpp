/*
 * Checks how experience turns into levels, upgrade points and stored values. A gain, raised by the
 * VIP bonus, is added to the experience; while that reaches the threshold, the threshold is taken
 * off, the level rises, a point is given and the next threshold is worked out. Each level-up is
 * announced to the manager's own action and, over the event bus, to achievements. The tests set
 * the player's values directly, so whenever they set the level they also set ExpForNextLevel to
 * match.
 */
#include "game/progression/stats/LevelManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/PreferenceStore.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/modes/achievements/Achievement.h"
#include "game/progression/stats/OnLevelUpEffectEnabler.h"
#include "game/modes/events/GameEventManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

// Hears the levels the bus hands to achievements.
class LevelListener : public Achievement {
    ENGINE_COMPONENT(LevelListener)

public:
    void GetLevelEvent(int32_t level) override { levels.push_back(level); }
    std::vector<int32_t> levels;
};

using Game::Character::PlayerInfoType;
using Info = Game::Character::PlayerInfoManager;
using Levels = Game::Character::Stats::LevelManager;

class LevelManager : public game_test::SaveStoreFixture {
protected:
    LevelManager() {
        const auto managers = engine::GameObject::Create("Managers");
        listener = managers->AddComponent<LevelListener>();
        managers->AddComponent<Info>();
        managers->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
        levels = managers->AddComponent<Levels>();
        // Counts the manager's own announcements, apart from the listener, which hears the same
        // level-ups through the bus.
        levels->OnLevelUpAction.Add([this] { ++levelUps; });
    }

    engine::Ref<Levels> levels;
    engine::Ref<LevelListener> listener;
    int levelUps = 0;
};

TEST_F(LevelManager, EachLevelsThresholdGrowsByAFifthTruncated) {
    // The fraction is dropped at every level, not once at the end: level 4 gives 2073, and 2073 x
    // 1.2 = 2487.6 becomes 2487, where 1000 x 1.2^5 would give 2488. The base of 1000 is the value
    // before level 1, whose own threshold is already 1200.
    const std::pair<int32_t, int32_t> thresholds[] = {{1, 1200}, {2, 1440}, {3, 1728},
                                                      {4, 2073}, {5, 2487}, {10, 6186}};
    for (const auto& [level, threshold] : thresholds)
        EXPECT_EQ(Levels::CalculateExpForLvl(level, 1000), threshold) << level;
}

TEST_F(LevelManager, ExperienceRaisesEveryLevelItReaches) {
    struct Case {
        int32_t startExperience;
        int32_t gain;
        int32_t vipLevel;
        int32_t expectedLevel;
        int32_t expectedExperience;
        int32_t expectedLevelUps;
    };
    // Reaching the threshold exactly is enough: 1200 gives level 2 with 0 left. In the second case
    // 1000 + 3000 = 4000, less 1200 and then 1440, leaves 1360, which is below the 1728 of level
    // 3.
    const Case cases[] = {
        {0, 1200, 0, 2, 0, 1},
        {1000, 3000, 0, 3, 1360, 2},
        {0, 100, 1, 1, 120, 0},
        // The bonus applies to the gain, not to the surplus: 1100 + 1100 × 20 % = 1320, 120 left.
        {0, 1100, 1, 2, 120, 1},
    };
    for (const Case& c : cases) {
        Info::SetLevel(1);
        Info::SetUpgradePoints(0);
        Info::SetVipLevel(c.vipLevel);
        Info::SetExperience(c.startExperience);
        // The case before may have left the threshold of a higher level, so it is put back to that
        // of level 1 along with the other values.
        levels->ExpForNextLevel = Levels::CalculateExpForLvl(1, levels->expForFirstLevel);
        levelUps = 0;
        levels->AddExperience(c.gain, true);
        EXPECT_EQ(Info::Level(), c.expectedLevel) << c.gain;
        EXPECT_EQ(Info::Experience(), c.expectedExperience) << c.gain;
        EXPECT_EQ(Info::UpgradePoints(), c.expectedLevelUps) << c.gain;
        EXPECT_EQ(levelUps, c.expectedLevelUps) << c.gain;
        EXPECT_EQ(levels->ExpForNextLevel, Levels::CalculateExpForLvl(c.expectedLevel, 1000)) << c.gain;
    }
}

TEST_F(LevelManager, OneGainRaisesEachLevelInTurnOnTheBus) {
    Info::SetExperience(1000);
    levels->AddExperience(3000, false);
    // The same sum as above, 4000, passes two thresholds. The bus must carry level 2 before level
    // 3, not just the final level.
    EXPECT_EQ(listener->levels, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Info::UpgradePoints(), 2);

    // At the top level the threshold stays: a level-up still gives a point and is announced.
    Info::SetLevel(50);
    levels->ExpForNextLevel = Levels::CalculateExpForLvl(50, 1000);
    // 1360 is left over from the first gain, so adding exactly one threshold leaves 1360 again.
    // That is below the unchanged threshold, so exactly one level-up follows and the points go
    // from 2 to 3.
    levels->AddExperience(levels->ExpForNextLevel, false);
    EXPECT_EQ(Info::Level(), 50);
    EXPECT_EQ(Info::UpgradePoints(), 3);
    EXPECT_EQ(listener->levels.back(), 50);
}

TEST_F(LevelManager, TheLevelUpEffectShowsOnlyWhileThePlayerIsOnFoot) {
    const auto interactions =
        engine::GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
    const auto effect = engine::GameObject::Create("Effect");
    const auto holder = engine::GameObject::Create("LevelUpEffect");
    // Kept inactive until Effect is assigned, so the component does not start up without it. Once
    // running, it hides the effect until a level-up.
    holder->SetActive(false);
    holder->AddComponent<Game::Character::OnLevelUpEffectEnabler>()->Effect = effect;
    holder->SetActive(true);
    engine.Step();
    EXPECT_FALSE(effect->activeSelf());

    interactions->inVehicle = true;
    // Raises the level directly, with no experience involved, so only the vehicle flag differs
    // between the two calls.
    levels->LevelUp();
    EXPECT_FALSE(effect->activeSelf());
    interactions->inVehicle = false;
    levels->LevelUp();
    EXPECT_TRUE(effect->activeSelf());
}

TEST_F(LevelManager, AZeroThresholdDoesNotLevelUpForever) {
    levels->ExpForNextLevel = 0;
    // The base has to be zero as well, or the next threshold would be worked out as a positive
    // number. With both at zero, 10 would reach the threshold again after every subtraction, so
    // the gain is kept as plain experience and no level is raised.
    levels->expForFirstLevel = 0;
    levels->AddExperience(10, false);
    EXPECT_EQ(Info::Level(), 1);
    EXPECT_EQ(Info::Experience(), 10);
}

}  // namespace

namespace {

// What a process started now would read for a value: the store's file as last committed.
std::string Committed(const std::filesystem::path& folder, PlayerInfoType type) {
    // A second store opened on the same folder reads the file itself, so it does not see what the
    // running store holds only in memory.
    return engine::PreferenceStore(folder).GetString("v1_3_" + Info::SavedKey(type));
}

TEST_F(LevelManager, ALevelUpReachesTheDiskInOneCommit) {
    Info::SetExperience(1000);
    // Puts level 1 with its 1000 experience on the disk first, so the reads made during the
    // level-up have a known earlier state to find.
    Info::Instance().SaveAllInfoValues();
    std::vector<std::string> seenMidway;
    // Runs inside AddExperience, in the middle of the level-up. It captures locals of this test by
    // reference, so no level-up may follow once the test body has ended.
    levels->OnLevelUpAction.Add([&] {
        seenMidway.push_back(Committed(folder.path(), PlayerInfoType::LvL));
        seenMidway.push_back(Committed(folder.path(), PlayerInfoType::UpgradePoints));
        seenMidway.push_back(Committed(folder.path(), PlayerInfoType::Experience));
    });
    // 1000 + 300 = 1300 passes the threshold of 1200, which gives level 2, one point and 100 left
    // over.
    levels->AddExperience(300, false);
    // A kill at the level-up finds the level before it with its experience, not level 2 with 1,300.
    EXPECT_EQ(seenMidway, (std::vector<std::string>{R"({"$content":1,"$type":"System.Int32"})",
                                                    R"({"$content":0,"$type":"System.Int32"})",
                                                    R"({"$content":1000,"$type":"System.Int32"})"}));
    EXPECT_EQ(Committed(folder.path(), PlayerInfoType::LvL), R"({"$content":2,"$type":"System.Int32"})");
    EXPECT_EQ(Committed(folder.path(), PlayerInfoType::UpgradePoints), R"({"$content":1,"$type":"System.Int32"})");
    // The 100 left over waits for the save step, as every rise of experience does.
    EXPECT_EQ(Committed(folder.path(), PlayerInfoType::Experience), R"({"$content":0,"$type":"System.Int32"})");
    // The store itself has nothing pending: the 100 has not been handed to it yet and is held only
    // among the player's values.
    EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());
}

}  // namespace
