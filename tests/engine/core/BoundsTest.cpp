/*
 * Tests an axis-aligned box by queries that leave it unchanged (closest point, ray entry,
 * containment, overlap) and by operations that grow it in place. Most cases start from one shared
 * box with a corner at the origin, so expected values can be read off its faces.
 */
#include "engine/core/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A box from (0, 0, 0) to (2, 4, 6).
Bounds Box() {
    // The arguments are centre and full size: 1 - 2/2 = 0 and 1 + 2/2 = 2 on x.
    return Bounds({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
}

TEST(Bounds, ClosestPointClampsToTheBox) {
    const Bounds box = Box();
    EXPECT_EQ(box.ClosestPoint({1.0f, 1.0f, 1.0f}), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.ClosestPoint({-3.0f, 2.0f, 9.0f}), Vector3(0.0f, 2.0f, 6.0f));
    EXPECT_EQ(box.ClosestPoint({5.0f, 10.0f, -1.0f}), Vector3(2.0f, 4.0f, 0.0f));
    // The closest point is (0, 2, 6), so the squared distance is 3^2 + 4^2 = 25.
    EXPECT_FLOAT_EQ(box.SqrDistance({-3.0f, 2.0f, 10.0f}), 25.0f);
    EXPECT_EQ(box.SqrDistance({1.0f, 1.0f, 1.0f}), 0.0f);
}

TEST(Bounds, IntersectRayGivesTheEntryDistance) {
    const Bounds box = Box();
    // The diagonal hit enters at (0, 2, 0), and its distance is the true length, the square root
    // of 2, not 1 as a multiple of the direction given.
    const struct {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {"straight in", Ray({1.0f, 2.0f, -5.0f}, Vector3::forward()), true, 5.0f},
        {"from above", Ray({1.0f, 10.0f, 3.0f}, Vector3::down()), true, 6.0f},
        {"from inside", Ray({1.0f, 2.0f, 3.0f}, Vector3::right()), true, 0.0f},
        {"box behind", Ray({1.0f, 2.0f, -5.0f}, Vector3::back()), false, 0.0f},
        {"passes beside", Ray({3.0f, 2.0f, -5.0f}, Vector3::forward()), false, 0.0f},
        {"diagonal miss", Ray({-1.0f, 2.0f, -1.0f}, {-1.0f, 0.0f, 1.0f}), false, 0.0f},
        {"diagonal hit", Ray({-1.0f, 2.0f, -1.0f}, {1.0f, 0.0f, 1.0f}), true, 1.4142135f},
    };
    for (const auto& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.name;
        // The distance is compared for hits alone.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
        }
    }
}

TEST(Bounds, EncapsulateExpandAndContainment) {
    Bounds box = Box();
    EXPECT_TRUE(box.Contains({2.0f, 4.0f, 6.0f}));
    EXPECT_FALSE(box.Contains({2.1f, 4.0f, 6.0f}));
    box.Encapsulate(Vector3(-2.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.min(), Vector3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.max(), Vector3(2.0f, 4.0f, 6.0f));
    // This box spans y 9 to 11 and z -1 to 1, so it also lowers the minimum z to -1.
    box.Encapsulate(Bounds({0.0f, 10.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(box.max(), Vector3(2.0f, 11.0f, 6.0f));
    // The amount is added to the full size, so each face moves out by 1.
    box.Expand(2.0f);
    EXPECT_EQ(box.min(), Vector3(-3.0f, -1.0f, -2.0f));
    // This box starts at x = 2, where the other ends: touching counts as intersecting.
    EXPECT_TRUE(Box().Intersects(Bounds({3.0f, 2.0f, 3.0f}, {2.0f, 2.0f, 2.0f})));
    EXPECT_FALSE(Box().Intersects(Bounds({3.5f, 2.0f, 3.0f}, {2.0f, 2.0f, 2.0f})));
}

}  // namespace
}  // namespace engine
