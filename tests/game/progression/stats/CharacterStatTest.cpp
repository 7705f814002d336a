/*
 * Checks how a stat keeps its value between zero and its maximum, regenerates over time and
 * reports to its display. The clamping test works on a bare stat, while the others put one in a
 * component that ticks it on each physics step, because time reaches the stat through its owner. A
 * counting display attached to that stat records which changes are announced and how often it is
 * redrawn.
 */
#include "game/progression/stats/CharacterStat.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/progression/displays/CharacterStatDisplay.h"

namespace {

using Stat = Game::Character::Stats::CharacterStat;

// Ticks its stat once per physics step, as owners do.
class StatOwner : public engine::Behaviour {
    ENGINE_COMPONENT(StatOwner)

public:
    void FixedUpdate() override { stat.DoFixedUpdate(); }
    // Starts empty and without regeneration, so it stays at 0 until a test sets a rate.
    Stat stat{"Stamina", 100.0f, 0.0f, 0.0f};
};

class CharacterStat : public testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(CharacterStat, ChangesAreClampedToZeroAndTheMaximum) {
    Stat stat("Health", 100.0f, 0.0f, 100.0f);
    stat.Change(-500.0f);
    EXPECT_FLOAT_EQ(stat.Current, 0.0f);
    stat.Change(500.0f);
    EXPECT_FLOAT_EQ(stat.Current, 100.0f);
    // A maximum of 0 means keep the old one: only the current value changes, to 30.
    stat.Setup(30.0f, 0.0f);
    EXPECT_FLOAT_EQ(stat.Max, 100.0f);
    EXPECT_FLOAT_EQ(stat.Current, 30.0f);
}

TEST_F(CharacterStat, RegenerationKeepsTheRateItFirstHadAndStopsAtTheMaximum) {
    const auto owner = engine::GameObject::Create("Owner")->AddComponent<StatOwner>();
    engine.RunFor(1.0f);
    EXPECT_FLOAT_EQ(owner->stat.Current, 0.0f);

    owner->stat.RegenPerSecond = 10.0f;
    engine.RunFor(2.0f);
    // The raised rate has no effect: two more seconds add 20, not 2000. Ten further seconds at 10
    // would reach 140, so the value stops at 100.
    owner->stat.RegenPerSecond = 1000.0f;
    EXPECT_NEAR(owner->stat.Current, 20.0f, 0.5f);
    engine.RunFor(2.0f);
    EXPECT_NEAR(owner->stat.Current, 40.0f, 0.5f);
    engine.RunFor(10.0f);
    EXPECT_FLOAT_EQ(owner->stat.Current, 100.0f);
}

// Counts what the stat pushes to it.
class CountingDisplay : public Game::Character::Stats::CharacterStatDisplay {
    ENGINE_COMPONENT(CountingDisplay)

public:
    void UpdateDisplayValue() override { ++draws; }
    void OnChanged(float amount) override { changes.push_back(amount); }

    int draws = 0;
    std::vector<float> changes;
};

TEST_F(CharacterStat, ADisplayIsRefreshedOnChangesAndOnceASecondWhileRegenerating) {
    const auto owner = engine::GameObject::Create("Owner")->AddComponent<StatOwner>();
    const auto display = owner->gameObject().AddComponent<CountingDisplay>();
    owner->stat.StatDisplay = display;
    owner->stat.Setup(10.0f, 50.0f);
    EXPECT_FLOAT_EQ(display->max, 50.0f);
    EXPECT_FLOAT_EQ(display->current, 10.0f);

    owner->stat.Change(-4.0f);
    // Despite its name this adds: 10 - 4 + 2 = 8. It refreshes the display's value but, unlike
    // Change, is not announced through OnChanged.
    owner->stat.SetAmount(2.0f);
    EXPECT_EQ(display->changes, (std::vector<float>{-4.0f}));
    EXPECT_FLOAT_EQ(display->current, 8.0f);

    owner->stat.RegenPerSecond = 5.0f;
    // Drops the redraws caused by the calls above, so only those of regeneration are counted.
    display->draws = 0;
    engine.RunFor(3.0f);
    // 150 physics steps: the first refresh at once, then one per second.
    EXPECT_EQ(display->draws, 3);
    // 8 plus three seconds at 5 per second.
    EXPECT_NEAR(owner->stat.Current, 23.0f, 0.5f);
    // The display lags by less than a second of regeneration.
    EXPECT_LE(display->current, owner->stat.Current);
    EXPECT_GT(display->current, owner->stat.Current - 5.0f);
}

}  // namespace
