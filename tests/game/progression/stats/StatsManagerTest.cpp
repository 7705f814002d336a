/*
 * Checks how a stat's value is picked from its row of upgrade values by the level kept in the save
 * store. A test writes a level, lets the body read it and compares the result with the row. Levels
 * written straight to the store are read by the next Init, while SaveStat reaches the body that is
 * already the instance.
 */
#include "game/progression/stats/StatsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "game/core/save/BaseProfile.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsMas;
using Stats = Game::Character::Stats::StatsManager;

StatsMas Row(StatsList stat, float first) {
    StatsMas row;
    row.stat = stat;
    // Level n reads first + 10n, so a row from 100 gives 120 at level 2 and 150 at level 5.
    for (int level = 0; level < 6; ++level)
        row.values[static_cast<size_t>(level)] = first + static_cast<float>(level) * 10.0f;
    return row;
}

class StatsManager : public game_test::SaveStoreFixture {
protected:
    StatsManager() {
        body.upgradeValues = {Row(StatsList::Stamina, 100.0f), Row(StatsList::Health, 200.0f),
                              Row(StatsList::Health, 300.0f)};
    }
    Stats body;
};

TEST_F(StatsManager, StatsReadTheirStoredUpgradeLevelAndRefillStamina) {
    Stats::SaveStat(StatsList::Stamina, 2);
    body.Init();
    ASSERT_EQ(Stats::Instance(), &body);
    // The last row of a stat counts; a stat without a row reads 0.
    const std::pair<StatsList, float> expected[] = {
        {StatsList::Stamina, 120.0f}, {StatsList::Health, 300.0f}, {StatsList::CarAcceleration, 0.0f}};
    for (const auto& [stat, value] : expected)
        EXPECT_FLOAT_EQ(body.GetPlayerStat(stat), value) << static_cast<int>(stat);
    EXPECT_FLOAT_EQ(body.stamina.Max, 120.0f);
    EXPECT_FLOAT_EQ(body.stamina.RegenPerSecond, 2.0f);

    // Draining 100 of 120 leaves 20, so the 150 below must come from a refill to the new maximum;
    // adding just the gain of 30 would give 50.
    body.stamina.Change(-100.0f);
    Stats::SaveStat(StatsList::Stamina, 5);
    EXPECT_EQ(Stats::GetStat(StatsList::Stamina), 5);
    EXPECT_FLOAT_EQ(body.stamina.Current, 150.0f);
}

TEST_F(StatsManager, OnlyTheFirstBodyInitialisedIsInstanceAndALevelOutsideTheRowIsBounded) {
    body.Init();
    std::optional<Stats> second(body);
    second->Init();
    EXPECT_EQ(Stats::Instance(), &body);

    // A damaged store must not read past the row.
    BaseProfile::StoreValue(int32_t{9}, "Health");
    // Level 9 is bounded to 5, the row's last index, giving 300 + 50; -3 is bounded to 0, giving
    // 300.
    body.Init();
    EXPECT_FLOAT_EQ(body.GetPlayerStat(StatsList::Health), 350.0f);
    BaseProfile::StoreValue(int32_t{-3}, "Health");
    body.Init();
    EXPECT_FLOAT_EQ(body.GetPlayerStat(StatsList::Health), 300.0f);
    // What the upgrade panels show and add to is bounded too.
    const auto spent = [&] {
        // Reads the first Health row, the one from 200, and gives -1 if there is none, which
        // neither check accepts.
        for (const auto& row : body.upgradeValues)
            if (row.stat == StatsList::Health)
                return row.SpentPoints;
        return -1;
    };
    BaseProfile::StoreValue(std::numeric_limits<int32_t>::min(), "Health");
    body.Init();
    EXPECT_EQ(spent(), 0);
    BaseProfile::StoreValue(int32_t{9}, "Health");
    body.Init();
    EXPECT_EQ(spent(), 5);
}

}  // namespace
