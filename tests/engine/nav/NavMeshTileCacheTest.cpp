/*
 * Checks that the tile cache's remembered nearest polygon always agrees with a fresh search. One
 * scene, filter, point and search box are carried through a list of cumulative changes, and after
 * each one a plain search gives the reference that the cache must match twice. The polygons found
 * are recorded by position in the list, so the closing checks depend on the order of the cases.
 */
#include "engine/nav/NavMeshTileCache.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshQueries.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine::nav {
namespace {

constexpr int kWater = 3;

// The nearest polygon kept for a point is the one a plain search finds, through every change of what
// the search reads: the point (to its last bit), the box, the flags and the tiles.
TEST(NavMeshTileCacheTest, TheNearestPolygonKeptForAPointIsWhatAPlainSearchFinds) {
    Log::SetConsoleEnabled(false);
    const auto data = NavMeshBuilder::BuildNavMeshData(
        test::FastSettings(), {test::Floor(20, 20), test::Box({0, -0.2f, 4}, {20, 0.5f, 2}, kWater)});
    ASSERT_TRUE(data);
    const std::unique_ptr<NavMeshTileCache> tiles = NavMeshTileCache::Create(*data);
    ASSERT_TRUE(tiles);
    dtQueryFilter filter;
    std::array<float, kMaxAreas> costs{};
    costs.fill(1.0f);
    NavMeshTileCache::FillFilter(filter, NavMesh::AllAreas, costs);
    // Inside the water strip, which spans z = 3 to 5, so the filter changes below affect the
    // answer.
    Vector3 point(1.0f, 0.3f, 4.2f);
    Vector3 extents = tiles->queryExtents();
    // Carries the obstacle's id from the case that adds it to the one that removes it.
    uint32_t carved = 0;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each change builds on the state the earlier ones left, through captured references; moving
    // or inserting a case alters the later ones and the indices used at the end.
    const std::vector<Case> cases = {
        {"asked first", [] {}},
        {"the same again", [] {}},
        {"the point moved by its last bit", [&] { point.x = std::nextafter(point.x, 2.0f); }},
        {"water left out of the flags", [&] { filter.setIncludeFlags(filter.getIncludeFlags() & ~(1 << kWater)); }},
        {"water excluded instead",
         [&] {
             // Lets all areas in again, so that only the exclude flags keep the water out.
             filter.setIncludeFlags(0xffff);
             filter.setExcludeFlags(1 << kWater);
         }},
        {"nothing excluded", [&] { filter.setExcludeFlags(0); }},
        {"a box too small to reach the mesh", [&] { extents = {0.1f, 0.1f, 0.1f}; }},
        {"the box back", [&] { extents = tiles->queryExtents(); }},
        {"the point carved over",
         [&] {
             carved = tiles->AddBoxObstacle({1.0f, 0.5f, 4.2f}, {1.0f, 1.0f, 1.0f}, 0.0f);
             ASSERT_NE(carved, 0u);
             // The obstacle is only queued until Update rebuilds the tiles it touches; removal
             // works the same way.
             ASSERT_TRUE(tiles->Update());
         }},
        {"the carving gone",
         [&] {
             tiles->RemoveObstacle(carved);
             ASSERT_TRUE(tiles->Update());
         }},
        {"off the mesh", [&] { point = {40.0f, 0.0f, 0.0f}; }},
    };
    std::vector<uint32_t> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // An unlikely start value, the same for both outputs, so a point left unwritten on a miss
        // is compared too.
        Vector3 plainPoint(-1, -1, -1);
        const uint32_t plain = NavMeshQueries::FindNearest(*tiles, filter, point, extents, plainPoint);
        // The first ask follows a change and the second repeats it, so both a renewed and a kept
        // answer are checked.
        for (int ask = 0; ask < 2; ++ask) {
            Vector3 kept(-1, -1, -1);
            EXPECT_EQ(tiles->NearestPolygon(filter, point, extents, kept), plain);
            // Compares bits, which would tell 0 from -0 where == would not.
            EXPECT_EQ(std::memcmp(&kept, &plainPoint, sizeof(kept)), 0);
        }
        seen.push_back(plain);
    }
    // The changes do change the answer, not only leave it as it was.
    EXPECT_NE(seen[3], seen[2]);
    EXPECT_NE(seen[4], seen[2]);
    // Zero is Detour's null polygon reference: the box reaches only 0.1 m from a point about 0.25
    // m above the surface.
    EXPECT_EQ(seen[6], 0u);
    // Carving must change the polygon found for the same point, filter and box.
    EXPECT_NE(seen[8], seen[7]);
    EXPECT_EQ(seen[10], 0u);
}

}  // namespace
}  // namespace engine::nav
