// A recorded run of each leg of the playthrough, played back in a fresh game scene, ends in the same place.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

// Each leg, and a time after its last key.
struct Leg {
    // Serves as both the script's file name ("OnFoot" gives OnFoot.input) and the end of the
    // test's name, so it has to be unique and made of characters GoogleTest accepts there.
    const char* name;
    double end;
};

// GoogleTest finds this through argument-dependent lookup when it prints a parameter. Without it a
// leg would show up as raw bytes.
void PrintTo(const Leg& leg, std::ostream* out) { *out << leg.name; }

// Plain values, copied out of the scene, so the first run's result can still be compared after
// that scene is gone.
struct Outcome {
    std::vector<engine::Vector3> positions;
    float health = 0.0f;
    bool dead = false;
};

// Fetches the player only after the clock has reached `end`, so a leg that reloads the scene on
// the way reports the body of the new game.
Outcome Finish(GameSceneRun& run, double end) {
    run.RunUntil(end);
    return {GameSceneRun::Positions(), GameSceneRun::Body()->Health.Current, GameSceneRun::Body()->IsDead()};
}

// Runs each leg twice: first from its script with the recorder on, then from the recorded text in
// a new scene. Both runs stop at the same clock time, and their outcomes are compared.
class PlaythroughReplay : public ::testing::TestWithParam<Leg> {};

TEST_P(PlaythroughReplay, ARecordedRunReplaysToTheSameFinalState) {
    const Leg leg = GetParam();
    std::string recorded;
    Outcome first;
    {
        // The scope ends this run before the replay is built. GameSceneRun opens the preference
        // store in its constructor and closes it in its destructor, so with overlapping lives the
        // first run would close the store under the second.
        GameSceneRun run;
        // Recording begins before the script does, so that the very first keys are in the
        // recording.
        run.input.StartRecording();
        run.PlayFile(std::string(leg.name) + ".input");
        first = Finish(run, leg.end);
        ASSERT_TRUE(run.input.recorder());
        // Copied into a string outside the scope, since the recorder goes away with the run.
        recorded = run.input.recorder()->text();
        run.input.StopRecording();
    }
    ASSERT_FALSE(recorded.empty());

    GameSceneRun replay;
    replay.Play(recorded);
    const Outcome second = Finish(replay, leg.end);
    // Fatal on a mismatch, because the loop below uses the first run's count to index both lists.
    ASSERT_EQ(second.positions.size(), first.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i) {
        // Positions() puts the player first, so index 0 is the player and the NPCs are numbered
        // from 1.
        SCOPED_TRACE(i == 0 ? std::string("the player") : "NPC " + std::to_string(i));
        EXPECT_NEAR(second.positions[i].x, first.positions[i].x, 1e-4f);
        EXPECT_NEAR(second.positions[i].y, first.positions[i].y, 1e-4f);
        EXPECT_NEAR(second.positions[i].z, first.positions[i].z, 1e-4f);
    }
    EXPECT_FLOAT_EQ(second.health, first.health);
    EXPECT_EQ(second.dead, first.dead);
    // Wrapped in a string_view to compare the characters; two plain char pointers would compare by
    // address.
    if (std::string_view(leg.name) == "OnFoot") {
        EXPECT_TRUE(first.dead) << "the walk ends drowned in the pool";
    }
    if (std::string_view(leg.name) == "Death") {
        EXPECT_FALSE(first.dead) << "the death ends in a new game";
    }
}

// The last argument turns each leg's name into the test's suffix, as in
// Legs/PlaythroughReplay.ARecordedRunReplaysToTheSameFinalState/OnFoot, so one leg can be run by a
// filter.
INSTANTIATE_TEST_SUITE_P(Legs, PlaythroughReplay,
                         ::testing::Values(Leg{"OnFoot", 36.0}, Leg{"Course", 32.0}, Leg{"Field", 15.5},
                                           Leg{"Rope", 14.0}, Leg{"Drag", 6.5}, Leg{"Fight", 25.5},
                                           Leg{"Swim", 27.5}, Leg{"Wreck", 18.0}, Leg{"CarWreck", 27.0},
                                           Leg{"Laser", 18.5}, Leg{"Combo", 34.8}, Leg{"Battle", 37.0},
                                           Leg{"Death", 25.6}, Leg{"Transform", 15.5}, Leg{"Plasma", 12.5},
                                           Leg{"PullOut", 17.5}, Leg{"Bikes", 32.0}, Leg{"Helicopter", 43.9},
                                           Leg{"Drive", 22.0}, Leg{"Lake", 32.0}, Leg{"Alley", 16.0},
                                           Leg{"Kick", 12.5}, Leg{"Scan", 6.0}, Leg{"Aim", 4.0}, Leg{"Tank", 30.0},
                                           Leg{"Police", 23.0}, Leg{"EnemyCar", 36.0}, Leg{"Mech", 29.0},
                                           Leg{"TankForm", 15.0}, Leg{"Tour", 68.0}),
                         [](const ::testing::TestParamInfo<Leg>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
