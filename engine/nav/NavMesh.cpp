/*
 * Answers path, nearest point and ray queries on the navigation module's current mesh, using
 * Detour, and hands area and loading calls to that module. A query first resets its output, so
 * that an early return leaves no result of an earlier call behind. It then fetches the tile cache,
 * makes a filter from the area mask and costs, and looks for the polygon nearest to the source
 * position, where 0 stands for none. Building a mesh and reading one from an asset both end in
 * AddNavMeshData.
 */
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <array>
#include <cfloat>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshQueries.h"
#include "engine/nav/NavMeshTileCache.h"
#include "engine/nav/Navigation.h"

namespace engine::nav {
namespace {

// Made anew for each query, so a changed area cost counts from the next query on.
dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    NavMeshTileCache::FillFilter(filter, areaMask, Navigation::Instance().areaCosts());
    return filter;
}

// One bit stands for each area, so area 3 gives 8; a negative area gives an empty mask, as
// shifting by it would be undefined.
int MaskOf(int area) {
    return area < 0 ? 0 : 1 << area;
}

// The huge distance makes a miss lose when a caller compares hits by distance.
void SetMiss(NavMeshHit& hit, const Vector3& position) {
    hit = NavMeshHit{};
    hit.position = position;
    hit.distance = FLT_MAX;
}

}  // namespace

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    path.ClearCorners();
    const Navigation& navigation = Navigation::Instance();
    const NavMeshTileCache* mesh = navigation.tileCache();
    if (mesh == nullptr) {
        return false;
    }
    const dtQueryFilter filter = MakeFilter(areaMask);
    Vector3 start;
    const uint32_t startPolygon =
        NavMeshQueries::FindNearest(*mesh, filter, sourcePosition, mesh->queryExtents(), start);
    const NavMeshPathStatus status =
        NavMeshQueries::FindPath(*mesh, filter, startPolygon, start, targetPosition, path);
    // The path records which mesh version it was found on, for an invalid result too; only a call
    // without a mesh returns before this.
    path.m_meshVersion = navigation.meshVersion();
    // True means only that the status is not PathInvalid, not that the path ends at the target.
    return status != NavMeshPathStatus::PathInvalid;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    SetMiss(hit, sourcePosition);
    const NavMeshTileCache* mesh = Navigation::Instance().tileCache();
    // The negated test also refuses NaN, for which each comparison is false; a distance of 0 is
    // let through.
    if (mesh == nullptr || !(maxDistance >= 0.0f)) {
        return false;
    }
    const dtQueryFilter filter = MakeFilter(areaMask);
    Vector3 nearest;
    const uint32_t polygon = NavMeshQueries::FindNearest(
        *mesh, filter, sourcePosition, Vector3(maxDistance, maxDistance, maxDistance), nearest);
    // The search box reaches into its corners; the answer must lie within the distance.
    const float distance = Vector3::Distance(sourcePosition, nearest);
    // With a maxDistance of 2, a corner of the search box lies about 3.46 away, so a point 3 away
    // can be found and is still refused. When no polygon was found, nearest holds no answer and
    // the first test decides.
    if (polygon == 0 || distance > maxDistance) {
        return false;
    }
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = MaskOf(NavMeshQueries::AreaOf(*mesh, polygon));
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask) {
    hit = NavMeshHit{};
    hit.position = sourcePosition;
    // The result starts as blocked at the source, so the early returns below report a ray that
    // gets nowhere.
    hit.hit = true;
    const NavMeshTileCache* mesh = Navigation::Instance().tileCache();
    if (mesh == nullptr) {
        return true;
    }
    const dtQueryFilter filter = MakeFilter(areaMask);
    Vector3 start;
    const uint32_t startPolygon =
        NavMeshQueries::FindNearest(*mesh, filter, sourcePosition, mesh->queryExtents(), start);
    if (startPolygon == 0) {
        return true;
    }
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {targetPosition.x, targetPosition.y, targetPosition.z};
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    std::array<dtPolyRef, kMaxPathPolygons> visited{};
    int visitedCount = 0;
    // At least one visited polygon is needed, because the last one is read below for height and
    // area.
    if (dtStatusFailed(mesh->query().raycast(startPolygon, from, to, &filter, &t, normal, visited.data(),
                                             &visitedCount, kMaxPathPolygons)) ||
        visitedCount == 0) {
        return true;
    }
    // Detour gives t as a fraction of the way and a huge value when no wall is met. With t at
    // 0.25, a ray from x 0 to x 8 ends at 2; the huge value must not reach the interpolation, so
    // the target is taken instead.
    const bool blocked = t <= 1.0f;
    Vector3 end = blocked ? Vector3::LerpUnclamped(start, targetPosition, t) : targetPosition;
    // The ray runs in the horizontal plane; the height comes from the polygon it ends on.
    const dtPolyRef last = visited[static_cast<size_t>(visitedCount - 1)];
    const float at[3] = {end.x, end.y, end.z};
    float height = end.y;
    // If the polygon gives no height at this point, the end keeps the height it had on the
    // straight line.
    if (dtStatusSucceed(mesh->query().getPolyHeight(last, at, &height))) {
        end.y = height;
    }
    hit.position = end;
    hit.normal = {normal[0], normal[1], normal[2]};
    // Measured from the point snapped to the mesh, so a source floating above it does not lengthen
    // the ray.
    hit.distance = Vector3::Distance(start, end);
    hit.mask = MaskOf(NavMeshQueries::AreaOf(*mesh, last));
    hit.hit = blocked;
    return blocked;
}

int NavMesh::GetAreaFromName(std::string_view areaName) {
    return Navigation::Instance().GetAreaFromName(areaName);
}

float NavMesh::GetAreaCost(int areaIndex) {
    return Navigation::Instance().GetAreaCost(areaIndex);
}

void NavMesh::SetAreaCost(int areaIndex, float cost) {
    Navigation::Instance().SetAreaCost(areaIndex, cost);
}

bool NavMesh::AddNavMeshData(const NavMeshData& data) {
    return Navigation::Instance().Load(data);
}

bool NavMesh::BuildNavMesh(const NavMeshBuildSettings& settings) {
    const auto data = NavMeshBuilder::BuildNavMeshData(settings, NavMeshBuilder::CollectSources());
    // When the build yields nothing, the module is not asked to load anything.
    return data && AddNavMeshData(*data);
}

bool NavMesh::LoadNavMeshAsset(std::string_view assetPath) {
    const auto data = NavMeshData::ReadAsset(assetPath);
    return data && AddNavMeshData(*data);
}

void NavMesh::RemoveAllNavMeshData() {
    Navigation::Instance().Clear();
}

bool NavMesh::hasNavMesh() {
    // The queries make the same test, so false here means that paths and samples fail and rays
    // count as blocked.
    return Navigation::Instance().tileCache() != nullptr;
}

}  // namespace engine::nav
