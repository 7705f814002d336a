#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Mesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshPath.h"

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

inline float PathLength(const NavMeshPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.corners().size(); ++i) {
        length += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
    }
    return length;
}

// Whether the segment passes over the footprint of an axis-aligned box source (seen from above).
inline bool SegmentCrossesBox(const Vector3& a, const Vector3& b, const NavMeshBuildSource& box) {
    const Vector3 centre = box.transform.GetPosition();
    const Vector3 half = box.size * 0.5f;
    float enter = 0.0f;
    float leave = 1.0f;
    const float from[2] = {a.x - centre.x, a.z - centre.z};
    const float delta[2] = {b.x - a.x, b.z - a.z};
    const float extent[2] = {half.x, half.z};
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0.0f) {
            if (from[axis] < -extent[axis] || from[axis] > extent[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (-extent[axis] - from[axis]) / delta[axis];
        float t1 = (extent[axis] - from[axis]) / delta[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

}  // namespace engine::nav::test
