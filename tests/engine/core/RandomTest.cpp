/*
 * Checks the ranges, seeding and saved state of the random stream shared by the static Random
 * functions. The tests draw from that one stream, so each begins with ResetAll and does not depend
 * on what ran before. To replay a sequence they seed or restore the stream and repeat the same
 * number of draws.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

// Moves the shared stream on by one value per element, so the stream's position on entry decides
// the result.
std::vector<float> Draw(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Random::value());
    }
    return values;
}

TEST(Random, IntRangeExcludesItsUpperBound) {
    StaticReset::ResetAll();
    // Covers negative bounds, a range with a single value, a reversed range and the whole int
    // span, where max - min overflows int.
    const struct {
        int min;
        int max;
    } cases[] = {{0, 3}, {-2, 2}, {5, 6}, {10, 7}, {-2147483647 - 1, 2147483647}};
    for (const auto& c : cases) {
        const int low = std::min(c.min, c.max);
        const int high = std::max(c.min, c.max);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            const int r = Random::Range(c.min, c.max);
            // [min, max) going up, (max, min] going down.
            ASSERT_TRUE(c.min < c.max ? (r >= low && r < high) : (r > low && r <= high)) << r;
            seen.insert(r);
        }
        // The difference is widened first because the whole span does not fit in int. Only ranges
        // of up to 4 values are expected to show each one within 200 draws.
        if (static_cast<int64_t>(high) - low <= 4) {
            EXPECT_EQ(static_cast<int>(seen.size()), high - low) << c.min << ".." << c.max;
        }
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(Random, FloatsStayWithinTheirInclusiveBounds) {
    StaticReset::ResetAll();
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    StaticReset::ResetAll();
    Random::InitState(42);
    const std::vector<float> first = Draw(16);
    Random::InitState(42);
    EXPECT_EQ(Draw(16), first);
    Random::InitState(43);
    EXPECT_NE(Draw(16), first);

    // A separate generator with the same seed has to match the shared stream value for value.
    RandomGenerator privateStream(42);
    for (const float expected : first) {
        EXPECT_EQ(privateStream.value(), expected);
    }
}

TEST(Random, ResetReturnsToTheFixedSeed) {
    StaticReset::ResetAll();
    const std::vector<float> fresh = Draw(8);
    Random::InitState(7);
    // Moves the stream away from its start, so that the reset has something to undo.
    Draw(3);
    StaticReset::ResetAll();
    EXPECT_EQ(Draw(8), fresh);

    RandomGenerator reference(Random::kResetSeed);
    StaticReset::ResetAll();
    EXPECT_EQ(Random::state(), reference.state());
}

TEST(Random, SeedingFromTheClockUsesTheInjectedClock) {
    StaticReset::ResetAll();
    Random::SetSeedClock([] { return uint64_t{123456789}; });
    Random::InitStateFromClock();
    const std::vector<float> first = Draw(8);
    Random::InitStateFromClock();
    EXPECT_EQ(Draw(8), first);

    // The added 2^40 leaves the low 32 bits unchanged, so a seed cut to 32 bits would repeat the
    // first sequence.
    Random::SetSeedClock([] { return uint64_t{123456789} + (uint64_t{1} << 40); });
    Random::InitStateFromClock();
    EXPECT_NE(Draw(8), first);
}

TEST(Random, StateCanBeSavedAndRestored) {
    StaticReset::ResetAll();
    // The state is held by value, so the draws that follow do not change it.
    const RandomGenerator::State saved = Random::state();
    const std::vector<float> ahead = Draw(5);
    Random::SetState(saved);
    EXPECT_EQ(Draw(5), ahead);
}

}  // namespace
}  // namespace engine
