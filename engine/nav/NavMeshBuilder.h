#pragma once

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshData.h"

namespace engine::nav {

// Builds navigation meshes with Recast: the geometry is voxelised tile by tile, the walkable voxels
// become tile cache layers, and those become polygons when the mesh is loaded.
class NavMeshBuilder {
public:
    // The static geometry of the loaded scenes: what every collector registered with the navigation
    // module gives, with the NavMeshModifier of each source's object (or nearest parent) applied.
    static std::vector<NavMeshBuildSource> CollectSources();

    // Null when the settings cannot make a mesh (the error is logged). Slow: about half a second for
    // a square of 240 m; bake large scenes.
    static std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources);
    // Only the geometry inside `bounds` (world space).
    static std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources,
                                                         const Bounds& bounds);
};

}  // namespace engine::nav
