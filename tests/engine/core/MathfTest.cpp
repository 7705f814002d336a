/*
 * Pins down the edge cases of the Mathf helpers: rounding ties, integer conversions out of range,
 * angles that wrap, clamped interpolation, damped motion, powers of two and noise. The tests are
 * independent of each other. The one piece of state passed between calls is the velocity, which
 * the SmoothDamp functions take by reference and the caller has to keep.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace engine {
namespace {

TEST(Mathf, EpsilonIsTheSmallestDenormalAndSurvivesArithmetic) {
    // The volatile read keeps the compiler from folding the arithmetic at build time, so the
    // checks run under the floating-point mode in effect at run time.
    volatile float epsilon = Mathf::Epsilon;
    EXPECT_GT(epsilon, 0.0f);
    EXPECT_EQ(std::fpclassify(epsilon), FP_SUBNORMAL);
    EXPECT_FLOAT_EQ(epsilon / 1.4e-45f, 1.0f);
    // Flush-to-zero would turn these into 0.
    EXPECT_GT(epsilon * 2.0f, epsilon);
    EXPECT_EQ(epsilon * 4.0f / 4.0f, epsilon);
    // Next to zero the tolerance has to be wide enough for one epsilon and still narrower than
    // 1e-30.
    EXPECT_TRUE(Mathf::Approximately(0.0f, epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, RoundGoesToEvenOnHalves) {
    // 0.49999997 is the largest float below a half: adding 0.5 and flooring would give 1, because
    // the sum rounds up. 8388609 is 2^23 + 1, where floats have no fraction left and the same
    // trick would yield 8388610. EXPECT_EQ treats 0 and -0 as equal, so -0.5 may round to either
    // zero.
    const struct {
        float in;
        float out;
    } cases[] = {{0.5f, 0.0f},
                 {1.5f, 2.0f},
                 {2.5f, 2.0f},
                 {3.5f, 4.0f},
                 {-0.5f, 0.0f},
                 {-1.5f, -2.0f},
                 {-2.5f, -2.0f},
                 {0.49999997f, 0.0f},
                 {2.6f, 3.0f},
                 {-2.4f, -2.0f},
                 {8388609.0f, 8388609.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Mathf, RoundHalfTowardZeroToOneDecimal) {
    // 0.75 and 0.25 are exact in binary, so they are true ties at one decimal and drop to 0.7 and
    // 0.2, while 0.76 is past the tie and goes up to 0.8.
    const struct {
        float in;
        float out;
    } cases[] = {{0.75f, 0.7f}, {0.25f, 0.2f},  {-0.25f, -0.2f},
                 {0.76f, 0.8f}, {0.04f, 0.0f},  {0.05f, 0.1f},  // 0.05f is slightly above a half in float
                 {1.0f, 1.0f},  {0.3333f, 0.3f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::RoundHalfTowardZero(c.in, 1), c.out) << c.in;
    }
    EXPECT_FLOAT_EQ(Mathf::RoundHalfTowardZero(2.5f, 0), 2.0f);
}

TEST(Mathf, IntegerConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    // Casting a float that int cannot hold is undefined behaviour in C++, so values out of range
    // end at the nearest limit and NaN becomes 0.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}

TEST(Mathf, SignOfZeroIsPositiveAndSignOrZeroHasThreeValues) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::SignOrZero(0.0f), 0.0f);
    EXPECT_EQ(Mathf::SignOrZero(-0.0f), 0.0f);
    EXPECT_EQ(Mathf::SignOrZero(2.0f), 1.0f);
    EXPECT_EQ(Mathf::SignOrZero(-2.0f), -1.0f);
}

TEST(Mathf, LerpClampsItsParameterAndLerpUnclampedDoesNot) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    // Unclamped, 2 + (4 - 2) * 2 = 6 lies beyond the end point.
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f);
    // An empty range would mean dividing by zero; the result is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
}

TEST(Mathf, AnglesWrapTheShortWay) {
    // The difference is wrapped into (-180, 180]: 10 to 350 is 340, which becomes -20. Exactly
    // half a turn counts as +180 whichever way it was written.
    const struct {
        float current;
        float target;
        float delta;
    } cases[] = {{0.0f, 90.0f, 90.0f},    {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},
                 {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {720.0f, 45.0f, 45.0f},
                 {-90.0f, 90.0f, 180.0f}, {0.0f, 181.0f, -179.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
    // The result is not wrapped back into one turn: 350 plus half of the 20 degree difference is
    // 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
    // The parameter 3 is clamped to 1, giving 10 - 20 = -10.
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 3.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step exceeds the 20 degrees left, so the target itself comes back, as 10 and not as 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, RepeatStaysBelowLengthAndPingPongBouncesBack) {
    EXPECT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    // In float, 360 - 1e-6 rounds to 360, so a plain wrap would return the length itself.
    EXPECT_LT(Mathf::Repeat(-1e-6f, 360.0f), 360.0f);
    // With length 2 a round trip takes 4: 3 is one past the turn and comes back to 1, and 5 is one
    // into the next trip.
    EXPECT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
}

TEST(Mathf, SmoothDampWithAZeroStepReturnsCurrent) {
    float velocity = 3.0f;
    // With no time passed the value and velocity stay put; working out a speed from a change over
    // 0 seconds would divide by zero.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 10.0f, velocity, 0.0f, Mathf::Infinity, 0.0f), 1.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershooting) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    // 120 frames of 1/60 s are two seconds, more than six times the smoothing time, so the value
    // has time to settle within 0.01.
    for (int frame = 0; frame < 120; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.01f);

    // A zero smoothing time arrives in one step.
    velocity = 0.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.0f, Mathf::Infinity, 1.0f / 60.0f), 10.0f, 1e-3f);

    // The speed limit caps the distance covered per step.
    velocity = 0.0f;
    const float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 1.0f, 1.0f);
    // The bound is the maximum speed 1 times the smoothing time 0.1, not the speed times the
    // one-second step.
    EXPECT_LE(limited, 0.1f + 1e-5f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
    float velocity = 0.0f;
    const float next = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    // The short way from 350 to 10 leads up through 360, so the angle and its velocity grow.
    EXPECT_GT(next, 350.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(Mathf, PowersOfTwo) {
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 1);
    EXPECT_EQ(Mathf::NextPowerOfTwo(65), 128);
    EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
    // The next power would be 2^31, which int cannot hold, so the result stops at 2^30.
    EXPECT_EQ(Mathf::NextPowerOfTwo(INT_MAX), 1 << 30);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(40), 32);
    // 48 is exactly halfway between 32 and 64, and the tie goes up.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(48), 64);
}

TEST(Mathf, PerlinNoiseIsSmoothBoundedAndRepeatable) {
    // Perlin gradients contribute nothing at whole-number coordinates, which leaves the middle of
    // the 0 to 1 range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f);
    for (float x = -5.0f; x < 5.0f; x += 0.37f) {
        const float n = Mathf::PerlinNoise(x, x * 0.5f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        EXPECT_EQ(n, Mathf::PerlinNoise(x, x * 0.5f));
        EXPECT_NEAR(n, Mathf::PerlinNoise(x + 0.001f, x * 0.5f), 0.01f);
    }
    EXPECT_NE(Mathf::PerlinNoise(0.3f, 0.6f), Mathf::PerlinNoise(1.7f, 0.2f));
}

}  // namespace
}  // namespace engine
