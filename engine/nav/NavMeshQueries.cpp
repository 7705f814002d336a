/*
 * Runs Detour's searches on a loaded mesh and turns their float triples into engine vectors.
 * FindPath matches the target to a polygon through the mesh's remembered lookups, searches for the
 * corridor of polygons from the caller's start polygon, and hands that corridor to FindCorners for
 * the straight path through it.
 */
#include "engine/nav/NavMeshQueries.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <array>

#include "engine/nav/NavMeshLimits.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTileCache.h"

namespace engine::nav {

// Finding nothing in the box is not a failure to Detour, so the reference is tested as well as the
// status. On a return of 0, nearest keeps its old value.
uint32_t NavMeshQueries::FindNearest(const NavMeshTileCache& mesh, const dtQueryFilter& filter,
                                     const Vector3& position, const Vector3& extents, Vector3& nearest) {
    const float centre[3] = {position.x, position.y, position.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    dtPolyRef ref = 0;
    float point[3] = {position.x, position.y, position.z};
    if (dtStatusFailed(mesh.query().findNearestPoly(centre, half, &filter, &ref, point)) || ref == 0) {
        return 0;
    }
    nearest = {point[0], point[1], point[2]};
    return ref;
}

NavMeshPathStatus NavMeshQueries::FindPath(const NavMeshTileCache& mesh, const dtQueryFilter& filter,
                                           uint32_t startPolygon, const Vector3& start, const Vector3& target,
                                           NavMeshPath& path) {
    // Cleared first, so that each early return below leaves an empty, invalid path and nothing of
    // the previous one.
    path.ClearCorners();
    Vector3 end;
    const uint32_t endPolygon = mesh.NearestPolygon(filter, target, mesh.queryExtents(), end);
    if (startPolygon == 0 || endPolygon == 0) {
        return NavMeshPathStatus::PathInvalid;
    }
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {end.x, end.y, end.z};
    // Scratch the search fills up to count; left unfilled, since clearing it costs more than a short search.
    std::array<dtPolyRef, kMaxPathPolygons> polygons;
    int count = 0;
    const dtStatus status = mesh.query().findPath(startPolygon, endPolygon, from, to, &filter,
                                                  polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        return NavMeshPathStatus::PathInvalid;
    }
    // The path is partial when the corridor stops short of the target's polygon, which also
    // happens when it needs more than kMaxPathPolygons.
    const bool partial = polygons[static_cast<size_t>(count - 1)] != endPolygon ||
                         dtStatusDetail(status, DT_PARTIAL_RESULT) ||
                         dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    // The end moves onto the last polygon reached, so that the corners finish inside the corridor.
    // If the corridor is A, B, C and the target lies on E, the path ends at the point of C nearest
    // to it.
    if (partial) {
        float closest[3];
        if (dtStatusSucceed(mesh.query().closestPointOnPoly(polygons[static_cast<size_t>(count - 1)], to,
                                                            closest, nullptr))) {
            end = {closest[0], closest[1], closest[2]};
        }
    }
    path.m_polygons.assign(polygons.begin(), polygons.begin() + count);
    FindCorners(mesh, start, end, polygons.data(), count, path);
    // Kept, so that an agent setting this path can tell whether its own corners would come out the same.
    path.m_endsKnown = true;
    path.m_start = start;
    path.m_end = end;
    path.m_tilesGeneration = mesh.generation();
    path.m_status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return path.m_status;
}

// Replaces only the corners; the path's polygons and status stay as they were. A failed search
// leaves no corners, while one that fills the buffer keeps the corners found so far.
void NavMeshQueries::FindCorners(const NavMeshTileCache& mesh, const Vector3& start, const Vector3& end,
                                 const uint32_t* polygons, int count, NavMeshPath& path) {
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {end.x, end.y, end.z};
    // Filled up to cornerCount by the search; clearing its 3 KB would cost more than most straight paths.
    std::array<float, kMaxPathPolygons * 3> corners;
    int cornerCount = 0;
    path.m_corners.clear();
    if (dtStatusFailed(mesh.query().findStraightPath(from, to, polygons, count, corners.data(), nullptr,
                                                     nullptr, &cornerCount, kMaxPathPolygons))) {
        return;
    }
    for (int i = 0; i < cornerCount; ++i) {
        // Corners are packed as x, y, z, so corner 2 starts at index 6.
        const float* c = &corners[static_cast<size_t>(i) * 3];
        path.m_corners.emplace_back(c[0], c[1], c[2]);
    }
}

// Area 0 is a valid answer, hence -1 for failure. Detour also rejects references whose tile has
// since been remade.
int NavMeshQueries::AreaOf(const NavMeshTileCache& mesh, uint32_t polygon) {
    unsigned char area = 0;
    if (polygon == 0 || dtStatusFailed(mesh.navMesh().getPolyArea(polygon, &area))) {
        return -1;
    }
    return area;
}

}  // namespace engine::nav
