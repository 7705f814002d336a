/*
 * Recalculates normals and bounds for a flat unit square of two triangles. The first triangle's
 * edges, taken in winding order, give (0, 0, 1) x (1, 0, 1) = (0, 1, 0), which is up.
 */
#include "engine/core/Mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mesh, AFloorWoundClockwiseFromAboveFacesUp) {
    Mesh floor;
    floor.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    floor.triangles = {0, 1, 2, 0, 2, 3};
    floor.RecalculateNormals();
    floor.RecalculateBounds();
    for (const Vector3& n : floor.normals) {
        EXPECT_EQ(n, Vector3::up());
    }
    EXPECT_EQ(floor.bounds().center, Vector3(0.5f, 0, 0.5f));
    EXPECT_EQ(floor.bounds().size(), Vector3(1, 0, 1));
}

}  // namespace
}  // namespace engine
