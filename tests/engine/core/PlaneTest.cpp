/*
 * Checks planes built from three points, from a normal and a distance, and from a normal and a
 * point, then queries them for sides, distances and ray hits. On the plane dot(normal, p) +
 * distance is 0, so a floor at y = 1 that faces up has distance -1.
 */
#include "engine/core/Plane.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Plane, ThreePointsWoundClockwiseFromAboveMakeAFloorFacingUp) {
    const Plane floor({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f});
    EXPECT_EQ(floor.normal, Vector3::up());
    EXPECT_FLOAT_EQ(floor.distance, -1.0f);
    EXPECT_TRUE(floor.GetSide({0.0f, 2.0f, 0.0f}));
    EXPECT_FALSE(floor.SameSide({0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    // -2 + (-1) = -3: the point is three units behind the floor.
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({3.0f, -2.0f, 5.0f}), -3.0f);
    EXPECT_EQ(floor.ClosestPointOnPlane({3.0f, -2.0f, 5.0f}), Vector3(3.0f, 1.0f, 5.0f));

    Plane flipped = floor;
    flipped.Flip();
    EXPECT_FALSE(flipped.GetSide({0.0f, 2.0f, 0.0f}));
}

TEST(Plane, RaycastHitsInFrontOnlyAndRejectsParallelRays) {
    const Plane ground(Vector3::up() * 2.0f, 0.0f);
    const struct {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    } cases[] = {
        {"down from above", Ray({0.0f, 5.0f, 0.0f}, Vector3::down()), true, 5.0f},
        {"slanted", Ray({0.0f, 3.0f, 0.0f}, {1.0f, -1.0f, 0.0f}), true, 4.2426405f},
        {"up from below", Ray({0.0f, -4.0f, 0.0f}, Vector3::up()), true, 4.0f},
        {"pointing away", Ray({0.0f, 5.0f, 0.0f}, Vector3::up()), false, -5.0f},
        {"parallel", Ray({0.0f, 5.0f, 0.0f}, Vector3::forward()), false, 0.0f},
    };
    for (const auto& c : cases) {
        // The starting value shows that a miss writes enter too: -5 when the plane lies behind the
        // ray, 0 when they are parallel. The slanted ray drops 3 along a unit direction at 45
        // degrees, so it travels 3 * sqrt(2) = 4.2426.
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.name;
    }
}

TEST(Plane, NormalAndPointForm) {
    const Plane wall(Vector3::forward(), Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(wall.distance, -10.0f);
    EXPECT_FLOAT_EQ(wall.GetDistanceToPoint(Vector3::zero()), -10.0f);
}

}  // namespace
}  // namespace engine
