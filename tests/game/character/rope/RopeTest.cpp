/*
 * Checks how a thrown rope is drawn: the helix of points made for a given length, then the rope
 * that plays such points on a line renderer over time. The fixture puts the hook one metre up and
 * steps the engine in frames of 0.1 s, so the expected states and progress follow from the times
 * passed to the shot. The line's points are in the rope's own space, which is why a target at y =
 * 1 ends at y = 0 on the line.
 */
#include "game/character/rope/Rope.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/character/rope/RopePointsMaker.h"
#include "tests/support/VectorNear.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::render::LineRenderer;
using RopeNamespace::RopePointsMaker;
using State = RopeNamespace::Rope::State;

RopePointsMaker RopesMaker() {
    // 0.62831855 rad is a tenth of a turn, so point 10 comes back to the angle of the x axis.
    return {0.62831855f, 0.1f, 20.0f, 0.1f};
}

TEST(RopePointsMaker, AHelixToTwentyMetresThenAStraightPieceToTheTarget) {
    RopePointsMaker maker = RopesMaker();
    // Points lie 0.1 m apart: 5 m gives 51 of them, and the target's own point makes 52. At 35 m
    // the helix stops at 20 m, so 201 points and the target make 202.
    EXPECT_EQ(maker.CreateCurve(5.0f).size(), 52u);
    const auto& far = maker.CreateCurve(35.0f);
    ASSERT_EQ(far.size(), 202u);
    EXPECT_TRUE(test_support::Near(far.front(), Vector3::zero()));
    EXPECT_NEAR(far[200].z, 20.0f, 1e-3f);
    EXPECT_TRUE(test_support::Near(far.back(), {0, 0, 35}));
    // One turn every ten points, the radius falling towards the far end.
    EXPECT_NEAR(std::atan2(far[10].y, far[10].x), 0.0f, 1e-3f);
    const float nearRadius = std::hypot(far[1].x, far[1].y);
    // Point 1 is at z = 0.1, 19.9 m before the helix ends, which gives a radius of about 0.0995.
    EXPECT_NEAR(nearRadius, std::tan(0.1f / 20.0f) * 19.9f, 1e-4f);
    EXPECT_LT(std::hypot(far[150].x, far[150].y), nearRadius);
}

TEST(RopePointsMaker, StraighteningShrinksEveryRadiusByTheProgress) {
    RopePointsMaker maker = RopesMaker();
    const std::vector<Vector3> curve = maker.CreateCurve(10.0f);
    for (const float progress : {0.0f, 0.5f, 1.0f}) {
        const std::vector<Vector3> points = maker.straighteningPoints(progress);
        ASSERT_EQ(points.size(), curve.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector3 expected{curve[i].x * (1 - progress), curve[i].y * (1 - progress), curve[i].z};
            ASSERT_TRUE(test_support::Near(points[i], expected, 1e-5f))
                << "progress " << progress << " point " << i;
        }
    }
}

class Rope : public testing::Test {
protected:
    Rope() {
        engine::Log::SetConsoleEnabled(false);
        const Ref<GameObject> body = GameObject::Create("Body");
        hook = engine::MakeRef(GameObject::Create("Hand", engine::MakeRef(body->transform()))->transform());
        hook->SetPosition({0, 1, 0});
        const Ref<GameObject> ropeObject = GameObject::Create("Rope");
        line = ropeObject->AddComponent<LineRenderer>();
        rope = ropeObject->AddComponent<RopeNamespace::Rope>();
        rope->HookPlaceholder = hook;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(0.1f);
    }
    float Progress() const { return rope->mat->GetFloat(RopeNamespace::Rope::ProgressProperty); }
    // How far the line's points lie from the rope's axis at most.
    float Spread() const {
        float spread = 0.0f;
        for (const Vector3& point : line->GetPositions())
            spread = std::max(spread, std::hypot(point.x, point.y));
        return spread;
    }

    // Declared first, so it exists before the constructor creates objects and outlives the
    // references below.
    engine::Engine engine;
    Ref<Transform> hook;
    Ref<LineRenderer> line;
    Ref<RopeNamespace::Rope> rope;
};

TEST_F(Rope, AShotUnrollsThenStraightensThenHoldsItsEnd) {
    Frames(1);
    EXPECT_FALSE(rope->RopeEnabled());
    rope->ShootTarget({0, 1, 10}, 0.5f, 0.5f, false);
    EXPECT_TRUE(rope->RopeEnabled());
    EXPECT_EQ(line->positionCount(), 102);

    Frames(3);
    EXPECT_EQ(rope->state, State::increasing);
    // 0.3 s of the 0.5 s unrolling have passed.
    EXPECT_NEAR(Progress(), 0.6f, 1e-3f);
    EXPECT_GT(Spread(), 0.04f);
    Frames(2);
    EXPECT_EQ(rope->state, State::straightening);
    Frames(3);
    EXPECT_LT(Spread(), 0.03f);
    Frames(2);
    // A full second has passed, so both phases are over and the line is down to its two ends. In
    // State::decreasing the rope is still shown; the test lets it go with Decrease().
    EXPECT_EQ(rope->state, State::decreasing);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(test_support::Near(line->GetPosition(1), {0, 0, 10}, 1e-3f));

    rope->Decrease();
    Frames(2);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(Rope, AFixedPointWithinAMetreShowsNoLine) {
    // The target is 0.9 m from the hook. No frame is run before the checks, so the call itself
    // must settle the state.
    rope->ShootTarget({0, 1, 0.9f}, 0.5f, 0.5f, false);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(Rope, AMissShrinksAwayOverItsShrinkingTimeOnceStraight) {
    rope->ShootFail({1, 0, 0}, 30.0f, 0.2f, 0.2f, false);
    EXPECT_EQ(line->positionCount(), 202);
    Frames(4);
    ASSERT_EQ(rope->state, State::dragDecreasing);
    EXPECT_TRUE(rope->RopeEnabled());
    EXPECT_NEAR(Progress(), 1.0f, 1e-3f) << "straight, and still fully shown";
    // The shrinking lasts 0.1 s: 0.05 s leaves half, and the next 0.06 s go past the end instead
    // of stopping right on it.
    engine.Step(0.05f);
    EXPECT_TRUE(rope->RopeEnabled());
    EXPECT_NEAR(Progress(), 0.5f, 1e-3f) << "halfway through its shrinking";
    engine.Step(0.06f);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(Rope, WhileItHoldsTheLineFollowsAMovingTargetAndKeepsItsEndWhenTheTargetGoes) {
    const Ref<GameObject> box = GameObject::Create("Box");
    box->transform().SetPosition({0, 1, 5});
    // Box and offset put the end at (0, 1.5, 5); five frames outlast the 0.4 s of both phases.
    rope->ShootMovingTarget(engine::MakeRef(box->transform()), {0, 0.5f, 0}, 0.2f, 0.2f, false);
    Frames(5);
    ASSERT_EQ(rope->state, State::decreasing);
    box->transform().SetPosition({0, 1, 8});
    Frames(1);
    EXPECT_TRUE(
        test_support::Near(rope->transform().TransformPoint(line->GetPosition(1)), {0, 1.5f, 8}, 1e-3f));

    engine::Object::DestroyImmediate(box);
    EXPECT_NO_THROW(Frames(1));
    EXPECT_TRUE(test_support::Near(rope->target(), {0, 1.5f, 8}, 1e-3f));
}

}  // namespace
