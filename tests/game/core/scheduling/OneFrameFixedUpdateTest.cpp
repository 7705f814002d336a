/*
 * Asks one checker repeatedly within a rendered frame and again after the next, expecting a false
 * answer to the first ask of each frame and a count that starts over at 1.
 */
#include "game/core/scheduling/OneFrameFixedUpdate.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(OneFrameFixedUpdate, CountsTheChecksWithinOneRenderedFrame) {
    engine::Engine engine;
    engine.Step();
    Game::GlobalComponent::OneFrameFixedUpdate check;
    EXPECT_FALSE(check.IsSameFrameCountFrame());
    EXPECT_TRUE(check.IsSameFrameCountFrame());
    EXPECT_TRUE(check.IsSameFrameCountFrame());
    EXPECT_EQ(check.FixedCounts(), 3);
    // Within the same frame IsSameFrame answers without adding to the count.
    EXPECT_TRUE(check.IsSameFrame());
    EXPECT_EQ(check.FixedCounts(), 3);

    engine.Step();
    EXPECT_FALSE(check.IsSameFrame());
    EXPECT_EQ(check.FixedCounts(), 1);
    EXPECT_TRUE(check.IsSameFrameCountFrame());
    EXPECT_EQ(check.FixedCounts(), 2);
}

}  // namespace
