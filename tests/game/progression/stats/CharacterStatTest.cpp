#include "game/progression/stats/CharacterStat.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using Stat = Game::Character::Stats::CharacterStat;

// Ticks its stat once per physics step, as owners do.
class StatOwner : public engine::Behaviour {
    ENGINE_COMPONENT(StatOwner)

public:
    void FixedUpdate() override { stat.DoFixedUpdate(); }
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
    owner->stat.RegenPerSecond = 1000.0f;
    EXPECT_NEAR(owner->stat.Current, 20.0f, 0.5f);
    engine.RunFor(2.0f);
    EXPECT_NEAR(owner->stat.Current, 40.0f, 0.5f);
    engine.RunFor(10.0f);
    EXPECT_FLOAT_EQ(owner->stat.Current, 100.0f);
}

}  // namespace
