/*
 * Evaluates curves at chosen times and compares them with values worked out by hand, then edits
 * the keys of one curve and follows how their indices shift. Times outside the keys take the value
 * of the nearest end key.
 */
#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(AnimationCurve, DefaultIsLinearFromZeroToOneAndClampsOutside) {
    const AnimationCurve curve;
    const struct {
        float time;
        float value;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.6f, 0.6f}, {1.0f, 1.0f}, {-3.0f, 0.0f}, {5.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.time;
    }
    EXPECT_EQ(curve.length(), 2);
    // A curve without keys gives 0, and so does a time that is not a number.
    EXPECT_EQ(AnimationCurve(std::vector<Keyframe>{}).Evaluate(0.5f), 0.0f);
    EXPECT_EQ(curve.Evaluate(NAN), 0.0f);
}

TEST(AnimationCurve, ShapesFromTheirFactories) {
    const AnimationCurve linear = AnimationCurve::Linear(2.0f, 10.0f, 4.0f, 20.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 15.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 10.0f);

    // Smoothstep is 3t^2 - 2t^3, so at 0.1 it gives 0.03 - 0.002 = 0.028.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Flat at the ends: smoothstep.
    EXPECT_NEAR(ease.Evaluate(0.1f), 0.028f, 1e-6f);

    const AnimationCurve constant = AnimationCurve::Constant(0.0f, 2.0f, 7.0f);
    EXPECT_FLOAT_EQ(constant.Evaluate(1.3f), 7.0f);
}

TEST(AnimationCurve, HermiteSegmentsFollowTheTangents) {
    // y = t^3 on [0, 2]: slopes 0 and 12.
    const AnimationCurve cubic({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 8.0f, 12.0f, 12.0f}});
    // Steps of 0.25 are exact in binary, so the loop does reach 2.0, the last key.
    for (float t = 0.0f; t <= 2.0f; t += 0.25f) {
        EXPECT_NEAR(cubic.Evaluate(t), t * t * t, 1e-4f) << t;
    }
    // An infinite outgoing tangent holds the key's value until the next key's time.
    const AnimationCurve stepped({{0.0f, 1.0f, 0.0f, INFINITY}, {1.0f, 5.0f}});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, AddKeyKeepsTheKeysSortedAndRefusesATakenTime) {
    AnimationCurve curve(std::vector<Keyframe>{{0.0f, 0.0f}, {2.0f, 2.0f}});
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 5.0f), -1);
    EXPECT_EQ(curve.AddKey(Keyframe{-1.0f, 3.0f}), 0);
    EXPECT_EQ(curve.length(), 4);
    // The key at -1 pushed the one at time 1 to index 2; its tangent is the slope of its
    // neighbours, (0, 0) and (2, 2).
    EXPECT_FLOAT_EQ(curve[2].outTangent, 1.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);
    // Moving the first key past the others re-sorts them, and the new index is returned.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{3.0f, 3.0f}), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(10.0f), 3.0f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.keys().front().time, 1.0f);
    EXPECT_THROW(curve.RemoveKey(5), std::out_of_range);
}

}  // namespace
}  // namespace engine
