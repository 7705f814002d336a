/*
 * Checks a rectangle given as a corner and a size: which edges count as inside, when two overlap,
 * and what moving an edge or the centre leaves in place.
 */
#include "engine/core/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Rect, ContainsTheMinimumEdgeButNotTheMaximumOne) {
    const Rect rect(10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_EQ(rect.xMax(), 40.0f);
    EXPECT_EQ(rect.center(), Vector2(25.0f, 40.0f));
    EXPECT_TRUE(rect.Contains({10.0f, 20.0f}));
    EXPECT_FALSE(rect.Contains({40.0f, 30.0f}));
    // The negative size spans x 10 to 40 and y 20 to 60, so the point lies within; it counts only
    // with the flag.
    EXPECT_FALSE(Rect(40.0f, 60.0f, -30.0f, -40.0f).Contains({20.0f, 30.0f}));
    EXPECT_TRUE(Rect(40.0f, 60.0f, -30.0f, -40.0f).Contains({20.0f, 30.0f}, true));
    EXPECT_EQ(Rect::MinMaxRect(10.0f, 20.0f, 40.0f, 60.0f), rect);
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect rect(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(rect.Overlaps({5.0f, 5.0f, 10.0f, 10.0f}));
    EXPECT_FALSE(rect.Overlaps({10.0f, 0.0f, 5.0f, 5.0f}));
}

TEST(Rect, MovingAnEdgeKeepsTheOppositeOne) {
    Rect rect(0.0f, 0.0f, 10.0f, 10.0f);
    rect.SetXMin(4.0f);
    EXPECT_EQ(rect.xMax(), 10.0f);
    EXPECT_EQ(rect.width, 6.0f);
    // The size is 6 by 10 by now, which puts the minimum at -3, -5.
    rect.SetCenter({0.0f, 0.0f});
    EXPECT_EQ(rect.min(), Vector2(-3.0f, -5.0f));
}

}  // namespace
}  // namespace engine
