// Turning the third-person camera with the arrow keys in the game scene, through the desktop mapping.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

// The camera's heading on the ground plane, in degrees, growing to the right (clockwise seen from above).
float Heading() {
    const engine::Vector3 f = engine::render::Camera::main()->transform().forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

float TurnedBy(float from, float to) { return engine::Mathf::DeltaAngle(from, to); }

// The arrow held from `start` for 0.2 s and returns how far the heading turned once the camera settles.
float TurnOfAHold(GameSceneRun& run, double start) {
    // Script times sit between frames, so each hold spans the same frames.
    run.RunUntil(start - 0.05);
    const float before = Heading();
    run.RunUntil(start + 0.3);
    return TurnedBy(before, Heading());
}

TEST(CameraTurnPlaythrough, EqualArrowHoldsTurnTheCameraEquallyInTheDirectionPressed) {
    GameSceneRun run;
    run.Play(R"(time 1.01
key down RightArrow
time 1.21
key up RightArrow
time 2.01
key down RightArrow
time 2.21
key up RightArrow
time 3.01
key down LeftArrow
time 3.21
key up LeftArrow
)");
    const float first = TurnOfAHold(run, 1.0);
    const float second = TurnOfAHold(run, 2.0);
    const float left = TurnOfAHold(run, 3.0);

    EXPECT_GT(first, 10.0f) << "a held right arrow turns the camera to the right";
    EXPECT_LT(first, 90.0f) << "at a steady rate, not a jump";
    EXPECT_NEAR(second, first, 2.0f) << "the same hold later turns the same";
    EXPECT_NEAR(left, -first, 2.0f) << "the left arrow turns as far the other way";
}

// Turned round to near straight back by a hold that ends at `release`, then walked for two seconds: the
// camera's heading when the walk began and the heading the body walked.
struct TurnedWalk {
    float camera;
    float walked;
};

TurnedWalk WalkAfterTurningRound(double release) {
    GameSceneRun run;
    const double walkFrom = release + 0.85;
    run.Play("time 1.0\nkey down RightArrow\ntime " + std::to_string(release) + "\nkey up RightArrow\ntime " +
             std::to_string(walkFrom) + "\nkey down W\n");
    run.RunUntil(walkFrom - 0.05);
    const float camera = Heading();
    const engine::Vector3 from = GameSceneRun::Body()->transform().position();
    run.RunUntil(walkFrom + 2.0);
    const engine::Vector3 walked = GameSceneRun::Body()->transform().position() - from;
    return {camera, std::atan2(walked.x, walked.z) * engine::Mathf::Rad2Deg};
}

TEST(CameraTurnPlaythrough, AWalkGoesWhereTheCameraLooksWhicheverWayTheBodyTurnsThere) {
    // One frame apart: the camera stops just short of straight back, or just past it, and the body turns
    // round to the right or to the left.
    const TurnedWalk shortOf = WalkAfterTurningRound(1.657);
    const TurnedWalk past = WalkAfterTurningRound(1.674);
    ASSERT_GT(shortOf.camera, 170.0f);
    ASSERT_LT(past.camera, -170.0f);
    for (const TurnedWalk& walk : {shortOf, past}) {
        EXPECT_LT(std::fabs(TurnedBy(walk.camera, walk.walked)), 10.0f)
            << "walks where the camera looked (" << walk.camera << "), not " << walk.walked;
    }
    EXPECT_LT(std::fabs(TurnedBy(shortOf.walked, past.walked)), 15.0f)
        << "a frame more of the turn does not send the walk off to the other side";
}

}  // namespace
}  // namespace game_test
