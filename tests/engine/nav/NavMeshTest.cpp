/*
 * Builds small navigation meshes from boxes and hand-made triangles, then checks what path, sample
 * and raycast queries answer, along with areas, refused builds, scene collection and the baked
 * byte format. The fixture holds an engine for the length of one test, and its Load keeps the
 * needed order: build the data, add it to NavMesh, then query. Results land in a path or hit that
 * later queries reuse, so a stale answer would show. Tolerances follow from the coarse test
 * voxels, 0.25 m wide and 0.1 m high, and from the 0.5 m by which walkable edges shrink.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/Navigation.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine::nav {
namespace {

using test::Box;
using test::FastSettings;
using test::Floor;
using test::PathLength;
using test::SegmentCrossesBox;

// Must equal the index the engine gives the name "Water"; as a mask bit it is 1 << 3 = 8.
constexpr int kWater = 3;

class NavMeshTest : public testing::Test {
protected:
    // Members are built before this body runs, so the log and the engine already exist when the
    // sink is added.
    NavMeshTest() {
        Log::SetConsoleEnabled(false);
        Log::AddSink(log);
    }
    // Runs before the members are destroyed, so the sink is gone from the log before the engine
    // shuts down.
    ~NavMeshTest() override { Log::RemoveSink(log); }

    // A second Load in the same test is expected to replace the first mesh, not to add to it. A
    // failed ASSERT returns from Load only; the calling test carries on.
    void Load(const std::vector<NavMeshBuildSource>& sources) {
        const auto data = NavMeshBuilder::BuildNavMeshData(FastSettings(), sources);
        ASSERT_TRUE(data);
        ASSERT_TRUE(NavMesh::AddNavMeshData(*data));
    }

    // Declared before the engine, so it is destroyed after it.
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Engine engine;
    NavMeshPath path;
};

TEST_F(NavMeshTest, AFloorWoundClockwiseFromAboveIsWalkableAndItsBackIsNot) {
    auto floor = std::make_shared<Mesh>();
    // Seen from above with x to the right and z up the page, the corners run bottom left, top
    // left, top right, bottom right. For triangle 0, 1, 2 the cross product of its edges from
    // vertex 0, (0, 0, 10) and (10, 0, 10), is (0, 100, 0), which points up.
    floor->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    floor->triangles = {0, 1, 2, 0, 2, 3};
    NavMeshBuildSource source;
    source.sourceObject = floor;
    Load({source});
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));

    auto flipped = std::make_shared<Mesh>(*floor);
    // Swapping the last two indices of each triangle turns its normal to point down while the
    // vertices stay the same. The miss below also shows that the first floor is no longer in use.
    flipped->triangles = {0, 2, 1, 0, 3, 2};
    source.sourceObject = flipped;
    Load({source});
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, PathOnAnOpenFloorIsOneStraightLine) {
    Load({Floor(20.0f, 20.0f)});
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // Only the start and the end remain, so borders between the mesh's polygons must add no
    // corners of their own.
    ASSERT_EQ(path.corners().size(), 2u);
    EXPECT_NEAR(PathLength(path), std::sqrt(200.0f), 0.05f);
}

TEST_F(NavMeshTest, PathAroundABoxIsLongerThanTheStraightLineAndAvoidsIt) {
    const NavMeshBuildSource wall = Box({-2.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 1.0f});
    Load({Floor(20.0f, 20.0f), wall});
    const Vector3 from(0, 0, -5);
    const Vector3 to(0, 0, 5);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // The straight line is 10 m. Rounding the wall's end near x = 6.5, z = -1 and z = 1 takes
    // about 7.6 + 2 + 7.6 = 17.2 m, well over the 14 m asked for.
    EXPECT_GT(PathLength(path), Vector3::Distance(from, to) + 4.0f);
    EXPECT_GT(path.corners().size(), 2u);
    // Two corners can both lie clear of the wall while the line between them cuts through it, so
    // the segments are tested as well as the points.
    for (size_t i = 1; i < path.corners().size(); ++i) {
        EXPECT_FALSE(SegmentCrossesBox(path.corners()[i - 1], path.corners()[i], wall)) << "segment " << i;
    }
    // The corners keep the agent's radius from the wall's end at x = 6.
    for (const Vector3& corner : path.corners()) {
        // With a radius of 0.5 m the corners belong near x = 6.5 and |z| = 1.0; the limits leave
        // 0.1 m for voxel rounding.
        EXPECT_FALSE(corner.x < 6.4f && std::fabs(corner.z) < 0.9f) << corner.x << ", " << corner.z;
    }
}

// The floors span x = -10 to -2 and x = 2 to 10, so no walkable link joins them.
TEST_F(NavMeshTest, TargetsOffTheMeshHaveNoCompletePath) {
    // Two floors with a gap between them.
    Load({Box({-6, -0.25f, 0}, {8, 0.5f, 8}), Box({6, -0.25f, 0}, {8, 0.5f, 8})});
    struct Case {
        const char* name;
        Vector3 target;
        // What CalculatePath returns: a partial path counts as found, and only an invalid one
        // returns false.
        bool found;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"same floor", {-4, 0, 2}, true, NavMeshPathStatus::PathComplete},
        {"other floor", {6, 0, 0}, true, NavMeshPathStatus::PathPartial},
        {"in the gap below the floors", {0, -3, 0}, false, NavMeshPathStatus::PathInvalid},
        {"far outside", {40, 0, 40}, false, NavMeshPathStatus::PathInvalid},
        {"high above", {-6, 10, 0}, false, NavMeshPathStatus::PathInvalid},
    };
    // The cases share one path object. The first two fill it, so the later ones also show that a
    // failed query empties the corners and resets the status.
    for (const Case& c : cases) {
        EXPECT_EQ(NavMesh::CalculatePath({-6, 0, 0}, c.target, NavMesh::AllAreas, path), c.found) << c.name;
        EXPECT_EQ(path.status(), c.status) << c.name;
        EXPECT_EQ(path.corners().empty(), !c.found) << c.name;
    }
    // A partial path ends on the start's floor, at its edge nearest to the target.
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    // The floor ends at x = -2, and the agent radius takes off another 0.5 m.
    EXPECT_NEAR(path.corners().back().x, -2.5f, 0.3f);
    // A start off the mesh has no path at all.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 30}, {-6, 0, 0}, NavMesh::AllAreas, path));
}

// The limit is a true distance, not one per axis. From the last point, (6.5, 1.9, 0), the edge at
// x = 4.5 is 2.0 m away across and 1.9 m down, so each axis is within 2 m, but the distance is
// about 2.76 m and the query must fail.
TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
    Load({Floor(10.0f, 10.0f)});
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({1, 1.5f, 1}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 1.0f, 0.01f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.z, 1.0f, 0.01f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.15f);
    // The mask holds the bit of the area that was hit, here area 0, and not the area's index.
    EXPECT_EQ(hit.mask, 1 << 0);
    EXPECT_TRUE(hit.hit);

    // The floor is 1.5 m below, beyond the 1 m limit. The same hit object is reused, so its flag
    // must be cleared, not left true.
    EXPECT_FALSE(NavMesh::SamplePosition({1, 1.5f, 1}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    // Beside the floor: the nearest point is on its eroded edge, 4.5 m from the centre.
    ASSERT_TRUE(NavMesh::SamplePosition({7, 0, 0}, hit, 3.0f, NavMesh::AllAreas));
    // This is 2.5 m from the query point, inside the 3 m limit.
    EXPECT_NEAR(hit.position.x, 4.5f, 0.3f);
    // In a box the distance reaches into the corners; the answer must be within the sphere.
    EXPECT_FALSE(NavMesh::SamplePosition({6.5f, 1.9f, 0}, hit, 2.0f, NavMesh::AllAreas));
}

// Raycast returns true when something stops the ray and false when it reaches its target.
TEST_F(NavMeshTest, RaycastStopsAtWallsAndRunsFreeOtherwise) {
    Load(test::WallScene());
    NavMeshHit hit;
    // The target at z = -1.5 lies short of the mesh edge near z = -1, so the ray ends exactly
    // there.
    EXPECT_FALSE(NavMesh::Raycast({-8, 0, -5}, {-8, 0, -1.5f}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.z, -1.5f, 0.01f);

    ASSERT_TRUE(NavMesh::Raycast({-8, 0, -5}, {-8, 0, 5}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    // The wall's face at z = -0.5, less the radius kept clear.
    EXPECT_NEAR(hit.position.z, -1.0f, 0.3f);
    // From z = -5 to the edge at z = -1.
    EXPECT_NEAR(hit.distance, 4.0f, 0.3f);
    // The normal points back towards the side the ray came from.
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);

    // A ray that cannot start on the mesh counts as stopped where it starts.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, 40}, {0, 0, 50}, hit, NavMesh::AllAreas));
    // Compared exactly, because the start is handed back as given and not moved onto the mesh.
    EXPECT_EQ(hit.position, Vector3(0, 0, 40));
}

TEST_F(NavMeshTest, AreasHaveNamesMasksAndCosts) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Water"), kWater);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    EXPECT_EQ(NavMesh::GetAreaFromName(""), -1);
    // Naming a free slot makes it visible to lookups by name and sets its cost in one call.
    EXPECT_TRUE(Navigation::Instance().SetArea(5, "Lava", 4.0f));
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), 5);
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(5), 4.0f);
    // Each area takes one bit of Detour's sixteen-bit query flags, so 15 is the last index that
    // fits.
    EXPECT_FALSE(Navigation::Instance().SetArea(16, "Beyond"));

    // A strip of water across the middle of a floor, which is open at both ends beyond it.
    Load({Floor(20.0f, 20.0f), Box({0, -0.2f, 0}, {12, 0.5f, 2}, kWater)});
    NavMeshHit hit;
    // The strip's top is at -0.2 + 0.25 = 0.05, just above the floor's 0, so the water covers the
    // floor there.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << kWater);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, -6}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 0);

    // Clearing the water bit forbids the area outright, whatever it costs.
    const int dry = NavMesh::AllAreas & ~(1 << kWater);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    // The baseline: at the default cost of 1 the path goes straight through the water, about 10 m.
    const float wet = PathLength(path);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, dry, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // The way round the strip's end at x = 6 is about 7.2 + 2 + 7.2 = 16.4 m.
    EXPECT_GT(PathLength(path), wet + 2.0f);
    // Dear water makes the way round it cheaper.
    NavMesh::SetAreaCost(kWater, 10.0f);
    // Straight through now costs about 8 + 2 × 10 = 28, against 16.4 for the way round, though the
    // water is still allowed.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_GT(PathLength(path), wet + 2.0f);

    // The same strip marked not walkable is no part of the mesh.
    Load({Floor(20.0f, 20.0f), Box({0, -0.2f, 0}, {12, 0.5f, 2}, NavMesh::GetAreaFromName("Not Walkable"))});
    // The strip reaches 1 m to either side of the query point, so the remaining mesh is out of the
    // 0.5 m reach.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 0.5f, NavMesh::AllAreas));
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_GT(PathLength(path), wet + 2.0f);
}

TEST_F(NavMeshTest, SteepSlopesAndHighStepsAreNotWalked) {
    // A ramp at 30 degrees is walked; one at 60 is not.
    const auto ramp = [](float angle, float x) {
        // The centre given to Box does not matter, because the whole transform is replaced on the
        // next line.
        NavMeshBuildSource source = Box({}, {3, 0.2f, 6});
        source.transform = Matrix4x4::TRS({x, 1, 0}, Quaternion::Euler(-angle, 0, 0), Vector3::one());
        return source;
    };
    Load({ramp(30.0f, -4.0f), ramp(60.0f, 4.0f)});
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-4, 1.2f, 0}, hit, 0.5f, NavMesh::AllAreas));
    // At 60 degrees the ramp's upper face passes through y = 1 + 0.1 / cos 60° = 1.2 here, so the
    // point lies on the surface and only the slope can explain the miss.
    EXPECT_FALSE(NavMesh::SamplePosition({4, 1.2f, 0}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, SettingsAndBoundsThatCannotMakeTilesAreRefused) {
    NavMeshBuildSettings settings = FastSettings();
    settings.tileSize = 250;
    EXPECT_FALSE(NavMeshBuilder::BuildNavMeshData(settings, {Floor(10, 10)}));
    // Starting again from good settings leaves a single bad value in each attempt.
    settings = FastSettings();
    settings.voxelSize = 0.0f;
    EXPECT_FALSE(NavMeshBuilder::BuildNavMeshData(settings, {Floor(10, 10)}));
    // The settings are valid here; bounds this wide would need tens of millions of 0.25 m voxels
    // along x and z.
    EXPECT_FALSE(
        NavMeshBuilder::BuildNavMeshData(FastSettings(), {Floor(10, 10)}, Bounds({}, {1e7f, 10, 1e7f})));
    // Each of the three refusals must log an error; one may log more than once, hence "at least".
    EXPECT_GE(log->Count(LogLevel::Error), 3u);
    // Bounds smaller than the geometry keep what lies inside them.
    const auto part =
        NavMeshBuilder::BuildNavMeshData(FastSettings(), {Floor(40, 40)}, Bounds({}, {8, 4, 8}));
    ASSERT_TRUE(part);
    ASSERT_TRUE(NavMesh::AddNavMeshData(*part));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    // x = 15 is on the 40 m floor, which reaches to 20, but outside the bounds.
    EXPECT_FALSE(NavMesh::SamplePosition({15, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

// The fixture's new engine starts without a mesh, so this must be checked before Load.
TEST_F(NavMeshTest, NothingIsFoundWithoutAMesh) {
    EXPECT_FALSE(NavMesh::hasNavMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::SamplePosition({}, hit, 10.0f, NavMesh::AllAreas));
    // With no mesh the ray cannot start, which counts as stopped, so the result is true where the
    // other queries give false.
    EXPECT_TRUE(NavMesh::Raycast({}, {1, 0, 1}, hit, NavMesh::AllAreas));
    Load({Floor(10, 10)});
    EXPECT_TRUE(NavMesh::hasNavMesh());
    NavMesh::RemoveAllNavMeshData();
    EXPECT_FALSE(NavMesh::SamplePosition({}, hit, 10.0f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, ASceneIsBuiltFromItsCollectedSourcesWithModifiers) {
    // Stands in for the physics module's collector of static colliders.
    Navigation::Instance().AddSourceCollector([](std::vector<NavMeshBuildSource>& sources) {
        // Objects are looked up when the collector runs, not when it is added, so they may be
        // created later but must exist before CollectSources.
        for (const char* name : {"Ground", "Pond", "Crate"}) {
            const Ref<GameObject> object = GameObject::Find(name);
            NavMeshBuildSource source = object->name() == "Ground" ? Floor(20, 20) : Box({}, {4, 0.5f, 4});
            if (object->name() != "Ground") {
                source.transform = object->transform().localToWorldMatrix();
            }
            // The source's only link to its game object, and so the way to the modifiers set on
            // that object.
            source.component = Ref<Component>(&object->transform());
            sources.push_back(source);
        }
    });
    GameObject::Create("Ground");
    const Ref<GameObject> pond = GameObject::Create("Pond");
    // Puts the pond's top at 0.05, slightly above the ground, so that its area wins there.
    pond->transform().SetPosition({-5, -0.2f, 0});
    auto water = pond->AddComponent<NavMeshModifier>();
    water->overrideArea = true;
    water->area = kWater;
    const Ref<GameObject> crate = GameObject::Create("Crate");
    crate->transform().SetPosition({5, 0.25f, 0});
    crate->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;

    // The collector pushes three sources; the ignored crate is dropped.
    ASSERT_EQ(NavMeshBuilder::CollectSources().size(), 2u);
    ASSERT_TRUE(NavMesh::BuildNavMesh(FastSettings()));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.1f, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << kWater);
    // The ignored crate leaves the ground under it walkable at ground height.
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0.3f, 0}, hit, 0.5f, NavMesh::AllAreas));
    // From y = 0.3 the crate's top at 0.5 would be nearer than the ground, so a height near 0
    // shows that the crate was left out.
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
}

TEST(NavMeshData, ABakedAssetLoadsToTheSamePaths) {
    const auto folder = std::filesystem::temp_directory_path() / "engine_nav_bake_test";
    // A failed ASSERT leaves the test before the cleanup at its end, so leftovers of an earlier
    // run are cleared first.
    std::filesystem::remove_all(folder);
    EngineSettings settings;
    settings.dataPath = folder.string();
    // The data path has to be set before the engine is made, which is why this test does without
    // the fixture.
    Engine engine(settings);
    Log::SetConsoleEnabled(false);
    const auto built = NavMeshBuilder::BuildNavMeshData(FastSettings(), test::WallScene());
    ASSERT_TRUE(built);
    ASSERT_TRUE(built->WriteAsset("Navigation/Wall"));
    EXPECT_TRUE(File::Exists((folder / "assets" / "Navigation" / "Wall.navmesh").string()));

    const auto loaded = NavMeshData::ReadAsset("Navigation/Wall");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->layers, built->layers);
    EXPECT_EQ(loaded->tilesX, built->tilesX);
    EXPECT_EQ(loaded->tilesZ, built->tilesZ);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::LoadNavMeshAsset("Navigation/Wall"));
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    // Copied, because the next query overwrites path.
    const std::vector<Vector3> baked = path.corners();
    ASSERT_TRUE(NavMesh::AddNavMeshData(*built));
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    // Exact equality is fair here: the layers are the same bytes, so both meshes should give the
    // same floats.
    EXPECT_EQ(path.corners(), baked);

    // A missing asset keeps the mesh there is.
    EXPECT_FALSE(NavMesh::LoadNavMeshAsset("Navigation/Missing"));
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    std::filesystem::remove_all(folder);
}

TEST(NavMeshData, DamagedBakesAreRefused) {
    const auto built = NavMeshBuilder::BuildNavMeshData(FastSettings(), {Floor(10, 10)});
    ASSERT_TRUE(built);
    const std::string good = built->Serialize();
    // The undamaged bytes must load, or the refusals below would prove nothing.
    ASSERT_TRUE(NavMeshData::Deserialize(good));
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badVersion = good;
    badVersion[4] = 9;
    std::string hugeLayer = good;
    // The first layer's size follows magic, version, settings, origin, grid and layer count.
    const size_t firstLayerSize = 4 + 4 + 6 * 4 + 2 * 4 + 3 * 4 + 2 * 4 + 4;
    // With the low byte first, byte 67 is the highest of the layer's size, which becomes more than
    // two billion.
    hugeLayer[firstLayerSize + 3] = '\x7f';
    std::string badSettings = good;
    // The tile size, after magic, version and six floats.
    badSettings[4 + 4 + 6 * 4] = '\xff';
    std::string badTile = good;
    // The layer header's tile x, after magic and version.
    badTile[firstLayerSize + 4 + 8] = '\x40';
    // One byte too few and one too many are both refused, so the length must match exactly.
    const Case cases[] = {
        {"empty", ""},
        {"magic", badMagic},
        {"version", badVersion},
        {"tiles too large", badSettings},
        {"truncated", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"layer larger than the file", hugeLayer},
        {"tile outside the grid", badTile},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(NavMeshData::Deserialize(c.bytes)) << c.name;
    }
}

}  // namespace
}  // namespace engine::nav
