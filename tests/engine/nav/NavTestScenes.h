#pragma once

#include <memory>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Mesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

namespace engine::nav::test {

// Small scenes for the navigation tests: coarse voxels and small tiles keep builds fast.
inline NavMeshBuildSettings FastSettings() {
    NavMeshBuildSettings settings;
    settings.voxelSize = 0.25f;
    settings.voxelHeight = 0.1f;
    settings.tileSize = 32;
    return settings;
}

inline NavMeshBuildSource Box(const Vector3& centre, const Vector3& size, int area = 0) {
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Box;
    source.size = size;
    source.transform = Matrix4x4::Translate(centre);
    source.area = area;
    return source;
}

// A floor of the given size centred on the origin, its top at y = 0.
inline NavMeshBuildSource Floor(float sizeX, float sizeZ, int area = 0) {
    return Box({0.0f, -0.25f, 0.0f}, {sizeX, 0.5f, sizeZ}, area);
}

// A floor 20 m square with a wall across it at z = 0 from x = -10 to x = 6: the way from south to
// north goes round its east end.
inline std::vector<NavMeshBuildSource> WallScene() {
    return {Floor(20.0f, 20.0f), Box({-2.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 1.0f})};
}

}  // namespace engine::nav::test
