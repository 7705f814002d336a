#include "content/scenes/NavigationMesh.h"

#include <cstdint>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

namespace content {
namespace {

// The ground's square and more, from the pool's floor to above the rooftops.
constexpr float kHalfExtent = 102.0f;
constexpr float kBottom = -20.0f;
constexpr float kTop = 40.0f;

}  // namespace

engine::nav::NavMeshBuildSettings NavigationMeshSettings() {
    engine::nav::NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    settings.agentHeight = 1.8f;
    settings.agentClimb = 0.4f;
    settings.agentSlope = 40.0f;
    // A coarse grid keeps the build short (every load of the scene pays it): the NPCs' passages are
    // metres wide.
    settings.voxelSize = 0.4f;
    settings.voxelHeight = 0.2f;
    settings.tileSize = 64;
    return settings;
}

void BuildNavigationMesh() {
    const engine::Bounds bounds(engine::Vector3(0.0f, (kBottom + kTop) * 0.5f, 0.0f),
                                engine::Vector3(2.0f * kHalfExtent, kTop - kBottom, 2.0f * kHalfExtent));
    const std::unique_ptr<engine::nav::NavMeshData> data = engine::nav::NavMeshBuilder::BuildNavMeshData(
        NavigationMeshSettings(), engine::nav::NavMeshBuilder::CollectSources(), bounds);
    if (!data || !engine::nav::NavMesh::AddNavMeshData(*data))
        engine::Log::Error("The game scene has no navigation mesh: NPCs will not find their way.");
}

}  // namespace content

namespace content {

void AddNavigationMesh() {
    auto token = std::make_shared<uint64_t>(0);
    *token = engine::SceneManager::sceneLoaded().Add([token](engine::Scene&, engine::LoadSceneMode) {
        BuildNavigationMesh();
        engine::SceneManager::sceneLoaded().Remove(*token);
    });
}

}  // namespace content
