// A recorded run of the on-foot walk, played back in a fresh game scene, ends in the same place.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

constexpr double kEnd = 37.0;

struct Outcome {
    std::vector<engine::Vector3> positions;
    float health = 0.0f;
    bool dead = false;
};

Outcome Finish(GameSceneRun& run) {
    run.RunUntil(kEnd);
    return {GameSceneRun::Positions(), GameSceneRun::Body()->Health.Current, GameSceneRun::Body()->IsDead()};
}

TEST(PlaythroughReplay, ARecordedRunReplaysToTheSameFinalState) {
    std::string recorded;
    Outcome first;
    {
        GameSceneRun run;
        run.input.StartRecording();
        run.PlayOnFoot();
        first = Finish(run);
        ASSERT_TRUE(run.input.recorder());
        recorded = run.input.recorder()->text();
        run.input.StopRecording();
    }
    ASSERT_FALSE(recorded.empty());
    ASSERT_TRUE(first.dead) << "the walk ends drowned in the pool";

    GameSceneRun replay;
    replay.Play(recorded);
    const Outcome second = Finish(replay);
    ASSERT_EQ(second.positions.size(), first.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i) {
        SCOPED_TRACE(i == 0 ? std::string("the player") : "NPC " + std::to_string(i));
        EXPECT_NEAR(second.positions[i].x, first.positions[i].x, 1e-4f);
        EXPECT_NEAR(second.positions[i].y, first.positions[i].y, 1e-4f);
        EXPECT_NEAR(second.positions[i].z, first.positions[i].z, 1e-4f);
    }
    EXPECT_FLOAT_EQ(second.health, first.health);
    EXPECT_EQ(second.dead, first.dead);
}

}  // namespace
}  // namespace game_test
