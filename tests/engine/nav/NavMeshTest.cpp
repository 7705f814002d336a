#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine::nav {
namespace {

using test::Box;
using test::FastSettings;
using test::Floor;

float PathLength(const NavMeshPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.corners().size(); ++i) {
        length += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
    }
    return length;
}

class NavMeshTest : public testing::Test {
protected:
    NavMeshTest() { Log::SetConsoleEnabled(false); Log::AddSink(log); }
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    void Load(const std::vector<NavMeshBuildSource>& sources) {
        const auto data = NavMeshBuilder::BuildNavMeshData(FastSettings(), sources);
        ASSERT_TRUE(data);
        const bool loaded = NavMesh::AddNavMeshData(*data);
        for (const auto& e : log->entries) std::printf("LOG %s\n", e.message.c_str());
        std::printf("layers %zu tiles %d %d\n", data->layers.size(), data->tilesX, data->tilesZ);
        ASSERT_TRUE(loaded);
    }
    Engine engine;
    NavMeshPath path;
};

TEST_F(NavMeshTest, PathOnAnOpenFloorIsStraight) {
    Load({Floor(20.0f, 20.0f)});
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_EQ(path.corners().size(), 2u);
    EXPECT_NEAR(PathLength(path), std::sqrt(200.0f), 0.05f);
}

}  // namespace
}  // namespace engine::nav
