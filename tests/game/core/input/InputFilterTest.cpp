/*
 * Feeds samples one by one into the smoothing filters and checks the weighted mean they give, for
 * sticks in two dimensions and positions in three. The history holds one sample more than is
 * weighed, and it starts at zero, which is why a value rises gradually from rest.
 */
#include "game/core/input/InputFilter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/input/PositionFilter.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Game::Character::Input::InputFilter;
using Game::Character::Input::PositionFilter;

TEST(InputFilter, MoveStickFromRestRisesToFullInNineFramesAndFallsBackAsFast) {
    InputFilter pad(10, 0.6f);
    struct Case {
        int frame;
        float expected;
        float tolerance;
    };
    // Each older sample weighs 0.6 of the next newer one, and nine weights sum to about 2.475. One
    // full sample gives 1 / 2.475 = 0.404, two give 1.6 / 2.475 = 0.647.
    const Case held[] = {
        {1, 0.404f, 0.001f}, {2, 0.647f, 0.001f}, {8, 0.99f, 0.01f}, {9, 1.0f, 0.0f}, {12, 1.0f, 0.0f}};
    int frame = 0;
    for (const Case& c : held) {
        while (frame < c.frame) {
            pad.AddSample(Vector2(1.0f, 0.0f));
            ++frame;
        }
        SCOPED_TRACE(c.frame);
        EXPECT_NEAR(pad.GetValue().x, c.expected, c.tolerance);
        EXPECT_EQ(pad.GetValue().y, 0.0f);
    }
    for (int released = 1; released <= 9; ++released) {
        pad.AddSample(Vector2::zero());
        // Exact zero comes only when the ninth zero has pushed the last full sample out of the
        // weighed range.
        EXPECT_EQ(pad.GetValue().x == 0.0f, released == 9) << released;
    }
}

TEST(InputFilter, CoefficientOneIsThePlainMeanOfTheNewestNineSamples) {
    PositionFilter velocity(10, 1.0f);
    for (int i = 1; i <= 12; ++i)
        velocity.AddSample(Vector3(static_cast<float>(i), 0.0f, -static_cast<float>(i)));
    // Samples 4 .. 12 weigh; 3 is still kept but carries no weight.
    EXPECT_FLOAT_EQ(velocity.GetValue().x, 8.0f);
    EXPECT_FLOAT_EQ(velocity.GetValue().z, -8.0f);
    // The newest sample is at the front, so with ten kept the back holds 3.
    EXPECT_EQ(velocity.GetSamples().back().x, 3.0f);
}

TEST(InputFilter, ResetRefillsTheHistoryAndKeepsTheValueUntilTheNextSample) {
    InputFilter filter(10, 1.0f);
    filter.AddSample(Vector2(9.0f, 9.0f));
    // One 9 among eight zeros: the value is 1, unlike anything the reset puts in.
    const Vector2 before = filter.GetValue();
    filter.Reset(Vector2(2.0f, 4.0f));
    EXPECT_EQ(filter.GetValue().x, before.x);
    for (const Vector2& sample : filter.GetSamples())
        EXPECT_EQ(sample.y, 4.0f);
    filter.AddSample(Vector2(2.0f, 4.0f));
    EXPECT_FLOAT_EQ(filter.GetValue().y, 4.0f);
}

TEST(InputFilter, AHistoryTooShortToWeighPassesSamplesThrough) {
    // With one sample fewer weighed than kept, these sizes have no weights at all, and dividing by
    // their sum would give NaN.
    for (int samples : {0, 1}) {
        InputFilter filter(samples, 0.6f);
        filter.AddSample(Vector2(0.5f, -1.0f));
        EXPECT_EQ(filter.GetValue().x, 0.5f) << samples;
        EXPECT_FALSE(std::isnan(filter.GetValue().y));
    }
}

}  // namespace
