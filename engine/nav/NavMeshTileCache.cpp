/*
 * Loads a baked mesh into Detour and keeps its polygons in step with the obstacles that carve it.
 * Load sets up the tile cache, mesh and query, adds the layers and then makes polygons for the
 * whole grid. Adding or removing an obstacle only queues a request and sets m_changed; Flush
 * carries the requests out, either from Update or early when the queue is full. Each Flush with
 * work raises m_generation, which retires the nearest-polygon answers remembered for the old
 * tiles.
 */
#include "engine/nav/NavMeshTileCache.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshQueries.h"
#include "engine/nav/PassThroughCompressor.h"

namespace engine::nav {
namespace {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "polygon references are kept as 32-bit numbers");
static_assert(sizeof(dtObstacleRef) == sizeof(uint32_t));

// Layers store area index + 1 (0 is Recast's "not walkable"); polygons get the area index and the
// matching bit as their flags, so a query's area mask is its filter's include flags.
class AreaMeshProcess final : public dtTileCacheMeshProcess {
public:
    // A stored 4 becomes area 3 with flags 1 << 3 = 8. Values outside 1 to kMaxAreas become area
    // 0.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            const int area = polyAreas[i] >= 1 && polyAreas[i] <= kMaxAreas ? polyAreas[i] - 1 : 0;
            polyAreas[i] = static_cast<unsigned char>(area);
            polyFlags[i] = static_cast<unsigned short>(1u << area);
        }
    }
};

constexpr float kMaxSimplificationError = 1.3f;
// Detour packs salt, tile and polygon into 32 bits and needs at least 10 bits of salt.
constexpr int kTileAndPolygonBits = 22;

void Copy(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

NavMeshTileCache::NavMeshTileCache()
    : m_navMesh(nullptr, dtFreeNavMesh),
      m_tileCache(nullptr, dtFreeTileCache),
      m_query(nullptr, dtFreeNavMeshQuery) {}

// The query points into the mesh, so it goes first. The tile cache is freed here while its
// allocator and mesh process, which it uses by pointer, still exist.
NavMeshTileCache::~NavMeshTileCache() {
    m_query.reset();
    m_tileCache.reset();
    m_navMesh.reset();
}

std::unique_ptr<NavMeshTileCache> NavMeshTileCache::Create(const NavMeshData& data) {
    std::unique_ptr<NavMeshTileCache> cache(new NavMeshTileCache());
    if (!cache->Load(data)) {
        return nullptr;
    }
    return cache;
}

bool NavMeshTileCache::Load(const NavMeshData& data) {
    m_settings = data.settings;
    const int layerCount = std::max(1, static_cast<int>(data.layers.size()));
    // Tile counts are rounded up to a power of two because references store them as whole bits.
    // 300 layers give 512 tiles and 9 bits, leaving 13 bits or 8192 polygons a tile. 4096 layers
    // still fit with 12 bits; 4097 need 13 and are refused. A mesh without layers counts as one.
    const int maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned int>(layerCount)));
    const int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned int>(maxTiles)));
    // At least 1024 polygons a tile.
    if (tileBits > kTileAndPolygonBits - 10) {
        Log::Error("The navigation mesh has too many tile layers (" + std::to_string(layerCount) +
                   "): build it with larger tiles");
        return false;
    }

    dtTileCacheParams cacheParams{};
    Copy(data.origin, cacheParams.orig);
    cacheParams.cs = m_settings.voxelSize;
    cacheParams.ch = m_settings.voxelHeight;
    cacheParams.width = m_settings.tileSize;
    cacheParams.height = m_settings.tileSize;
    cacheParams.walkableHeight = m_settings.agentHeight;
    cacheParams.walkableRadius = m_settings.agentRadius;
    cacheParams.walkableClimb = m_settings.agentClimb;
    cacheParams.maxSimplificationError = kMaxSimplificationError;
    cacheParams.maxTiles = maxTiles;
    cacheParams.maxObstacles = std::max(1, m_settings.maxObstacles);

    // The tile cache keeps only raw pointers to these two, so they are made before init and owned
    // by members that outlive it.
    m_alloc = std::make_unique<dtTileCacheAlloc>();
    m_meshProcess = std::make_unique<AreaMeshProcess>();
    m_tileCache.reset(dtAllocTileCache());
    m_navMesh.reset(dtAllocNavMesh());
    m_query.reset(dtAllocNavMeshQuery());
    if (!m_tileCache || !m_navMesh || !m_query ||
        dtStatusFailed(
            m_tileCache->init(&cacheParams, m_alloc.get(), &PassThroughCompressor(), m_meshProcess.get()))) {
        Log::Error("Cannot create the navigation tile cache");
        return false;
    }

    dtNavMeshParams meshParams{};
    Copy(data.origin, meshParams.orig);
    // The mesh has to use the same origin and tile size as the tile cache, or tiles would land in
    // the wrong place. A tile of 64 voxels of 0.25 is 16 wide.
    meshParams.tileWidth = data.tileWorldSize();
    meshParams.tileHeight = data.tileWorldSize();
    meshParams.maxTiles = maxTiles;
    meshParams.maxPolys = 1 << (kTileAndPolygonBits - tileBits);
    if (dtStatusFailed(m_navMesh->init(&meshParams)) ||
        dtStatusFailed(m_query->init(m_navMesh.get(), kMaxQueryNodes))) {
        Log::Error("Cannot create the navigation mesh");
        return false;
    }

    for (const auto& layer : data.layers) {
        // The tile cache frees its layers itself, so it gets a copy from Detour's allocator and
        // the caller's data stays intact. When addTile fails, the copy still belongs to this
        // function and is freed here.
        auto* copy = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
        std::memcpy(copy, layer.data(), layer.size());
        dtCompressedTileRef ref = 0;
        if (dtStatusFailed(m_tileCache->addTile(copy, static_cast<int>(layer.size()),
                                                DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            dtFree(copy);
            Log::Error("The navigation mesh has a damaged or repeated tile layer");
            return false;
        }
    }
    // Runs after all layers are in, since one grid cell can hold several. Cells without layers
    // succeed and make nothing.
    for (int z = 0; z < data.tilesZ; ++z) {
        for (int x = 0; x < data.tilesX; ++x) {
            if (dtStatusFailed(m_tileCache->buildNavMeshTilesAt(x, z, m_navMesh.get()))) {
                Log::Error("Cannot make the polygons of navigation tile " + std::to_string(x) + ", " +
                           std::to_string(z));
                return false;
            }
        }
    }
    return true;
}

// An agent radius of 0.5 and height of 2 search 1 to each side and 2 both up and down.
Vector3 NavMeshTileCache::queryExtents() const {
    const float horizontal = m_settings.agentRadius * 2.0f;
    return {horizontal, m_settings.agentHeight, horizontal};
}

void NavMeshTileCache::FillFilter(dtQueryFilter& filter, int areaMask,
                                  const std::array<float, kMaxAreas>& areaCosts) {
    // Areas 0 and 3 make the mask 1 + 8 = 9. A mask of -1 keeps its low 16 bits and so includes
    // every area.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    for (int i = 0; i < kMaxAreas; ++i) {
        filter.setAreaCost(i, areaCosts[static_cast<size_t>(i)]);
    }
}

uint32_t NavMeshTileCache::NearestPolygon(const dtQueryFilter& filter, const Vector3& position,
                                          const Vector3& extents, Vector3& nearest) const {
    // Compared by their bits: the search is a function of these alone (the filter's costs play no part).
    const auto same = [&](const Nearest& n) {
        return n.known && n.generation == m_generation && n.include == filter.getIncludeFlags() &&
               n.exclude == filter.getExcludeFlags() &&
               std::memcmp(&n.position, &position, sizeof(position)) == 0 &&
               std::memcmp(&n.extents, &extents, sizeof(extents)) == 0;
    };
    const Nearest* found = nullptr;
    for (const Nearest& n : m_nearest) {
        if (same(n)) {
            found = &n;
            break;
        }
    }
    if (found == nullptr) {
        // Slots are overwritten in turn, the one after the last being the first again. A search
        // that found nothing is remembered too, so it is not repeated on the same tiles.
        Nearest& n = m_nearest[m_nearestNext];
        m_nearestNext = (m_nearestNext + 1) % kNearestKept;
        n.polygon = NavMeshQueries::FindNearest(*this, filter, position, extents, n.point);
        n.known = true;
        n.generation = m_generation;
        n.include = filter.getIncludeFlags();
        n.exclude = filter.getExcludeFlags();
        n.position = position;
        n.extents = extents;
        found = &n;
    }
    if (found->polygon != 0) {
        nearest = found->point;
    }
    return found->polygon;
}

// The callable may run twice: a full queue is flushed and the request made again. Other failures,
// such as no free obstacle, are not retried. The warning is logged once for the life of this mesh.
template <class Add>
uint32_t NavMeshTileCache::AddObstacle(Add&& add) {
    dtObstacleRef ref = 0;
    dtStatus status = add(ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Flush();
        status = add(ref);
    }
    if (dtStatusFailed(status)) {
        if (!m_warnedFull) {
            Log::Warning("Too many navigation obstacles carve at once: raise maxObstacles");
            m_warnedFull = true;
        }
        return 0;
    }
    // Without this, Flush would return early and the request would stay in the queue.
    m_changed = true;
    return ref;
}

uint32_t NavMeshTileCache::AddBoxObstacle(const Vector3& centre, const Vector3& halfExtents,
                                          float yawRadians) {
    float c[3];
    float h[3];
    Copy(centre, c);
    Copy(halfExtents, h);
    return AddObstacle(
        [&](dtObstacleRef& ref) { return m_tileCache->addBoxObstacle(c, h, yawRadians, &ref); });
}

uint32_t NavMeshTileCache::AddCylinderObstacle(const Vector3& bottom, float radius, float height) {
    float p[3];
    Copy(bottom, p);
    return AddObstacle([&](dtObstacleRef& ref) { return m_tileCache->addObstacle(p, radius, height, &ref); });
}

void NavMeshTileCache::RemoveObstacle(uint32_t obstacle) {
    if (obstacle == 0) {
        return;
    }
    dtStatus status = m_tileCache->removeObstacle(obstacle);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Flush();
        status = m_tileCache->removeObstacle(obstacle);
    }
    // Or-ed in, so that a failed removal does not hide requests that are already waiting.
    m_changed |= dtStatusSucceed(status);
}

// The flag also covers tiles remade by an early flush since the last call, so the owner hears of
// those even when nothing is waiting now. Reading it resets it.
bool NavMeshTileCache::Update() {
    Flush();
    return std::exchange(m_rebuilt, false);
}

void NavMeshTileCache::Flush() {
    if (!m_changed) {
        return;
    }
    // The callback has to run before the generation rises and the first tile changes, as it may
    // still ask about the old mesh.
    if (m_beforeRemake) {
        m_beforeRemake();
    }
    // Raised once for each flush, however many tiles it remakes.
    ++m_generation;
    // Each call handles the queued requests and remakes one tile.
    bool upToDate = false;
    while (!upToDate) {
        if (dtStatusFailed(m_tileCache->update(0.0f, m_navMesh.get(), &upToDate))) {
            Log::Error("Remaking a carved navigation tile failed");
            break;
        }
    }
    m_changed = false;
    // Set even when the loop stopped on an error, since earlier steps may already have replaced
    // tiles.
    m_rebuilt = true;
}

}  // namespace engine::nav
