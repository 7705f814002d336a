#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshLimits.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtQueryFilter;
struct dtTileCacheAlloc;
struct dtTileCacheMeshProcess;

namespace engine::nav {

class NavMeshData;

// The loaded navigation mesh: the tile cache with its layers, the polygons made from them, and the
// query that searches them. Obstacles carve the layers and the touched tiles are remade. Internal to
// the navigation module; game code uses NavMesh, NavMeshAgent and NavMeshObstacle.
class NavMeshTileCache {
public:
    // Null when the data cannot be loaded (the reason is logged).
    static std::unique_ptr<NavMeshTileCache> Create(const NavMeshData& data);
    ~NavMeshTileCache();
    NavMeshTileCache(const NavMeshTileCache&) = delete;
    NavMeshTileCache& operator=(const NavMeshTileCache&) = delete;

    const NavMeshBuildSettings& settings() const { return m_settings; }
    dtNavMesh& navMesh() const { return *m_navMesh; }
    dtNavMeshQuery& query() const { return *m_query; }
    // Half size of the box in which a position is matched to the mesh below or around it.
    Vector3 queryExtents() const;
    // Polygons whose area is in the mask, at the given costs per area.
    static void FillFilter(dtQueryFilter& filter, int areaMask,
                           const std::array<float, kMaxAreas>& areaCosts);

    // Carving. An id of 0 means the obstacle could not be added (too many obstacles).
    uint32_t AddBoxObstacle(const Vector3& centre, const Vector3& halfExtents, float yawRadians);
    uint32_t AddCylinderObstacle(const Vector3& bottom, float radius, float height);
    void RemoveObstacle(uint32_t obstacle);
    // Remakes the tiles of the obstacles added and removed since the last call; true when any was.
    bool Update();
    // Counts the times tiles were remade. Tiles are remade also between two Updates, when an
    // obstacle finds the request queue full, so it moves before any version kept by the owner.
    uint64_t generation() const { return m_generation; }
    // Called just before tiles are remade, while the old ones still stand: answers worked out from
    // the mesh only when asked for are worked out now.
    void SetBeforeRemake(std::function<void()> beforeRemake) { m_beforeRemake = std::move(beforeRemake); }

    // The polygon nearest to a point, as NavMeshQueries::FindNearest finds it, answered from one of the
    // last few times it was asked for the same point, box and flags on the same tiles: every agent
    // chasing one target asks for the same point each frame.
    uint32_t NearestPolygon(const dtQueryFilter& filter, const Vector3& position, const Vector3& extents,
                            Vector3& nearest) const;

private:
    NavMeshTileCache();
    bool Load(const NavMeshData& data);
    // Makes room in the tile cache's request queue when it is full.
    template <class Add>
    uint32_t AddObstacle(Add&& add);
    void Flush();

    NavMeshBuildSettings m_settings;
    std::unique_ptr<dtTileCacheAlloc> m_alloc;
    std::unique_ptr<dtTileCacheMeshProcess> m_meshProcess;
    // Declared after what they use, so they are destroyed first.
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> m_navMesh;
    std::unique_ptr<dtTileCache, void (*)(dtTileCache*)> m_tileCache;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> m_query;
    // Requests wait in the tile cache; tiles were remade since Update last reported.
    bool m_changed = false;
    bool m_rebuilt = false;
    bool m_warnedFull = false;
    uint64_t m_generation = 0;
    std::function<void()> m_beforeRemake;
    struct Nearest {
        bool known = false;
        uint64_t generation = 0;
        unsigned short include = 0;
        unsigned short exclude = 0;
        Vector3 position;
        Vector3 extents;
        uint32_t polygon = 0;
        Vector3 point;
    };
    static constexpr size_t kNearestKept = 8;
    mutable std::array<Nearest, kNearestKept> m_nearest{};
    mutable size_t m_nearestNext = 0;
};

}  // namespace engine::nav
