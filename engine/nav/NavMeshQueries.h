#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshPathStatus.h"

class dtQueryFilter;

namespace engine::nav {

class NavMeshPath;
class NavMeshTileCache;

// The searches that NavMesh and NavMeshAgent share. They allocate nothing: results go into the
// caller's path, whose buffers are reserved once.
class NavMeshQueries {
public:
    // The polygon nearest to the position within the extents (0 when there is none) and the nearest
    // point on it.
    static uint32_t FindNearest(const NavMeshTileCache& mesh, const dtQueryFilter& filter,
                                const Vector3& position, const Vector3& extents, Vector3& nearest);
    // The path from a point on the start polygon towards the target: polygons and corners.
    static NavMeshPathStatus FindPath(const NavMeshTileCache& mesh, const dtQueryFilter& filter,
                                      uint32_t startPolygon, const Vector3& start, const Vector3& target,
                                      NavMeshPath& path);
    // The corners along a corridor of polygons, from start to end.
    static void FindCorners(const NavMeshTileCache& mesh, const Vector3& start, const Vector3& end,
                            const uint32_t* polygons, int count, NavMeshPath& path);
    // Area index of a polygon; -1 when it is not a polygon of the mesh.
    static int AreaOf(const NavMeshTileCache& mesh, uint32_t polygon);
};

}  // namespace engine::nav
