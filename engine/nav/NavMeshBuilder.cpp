/*
 * Turns static geometry into the tile cache layers of a navigation mesh. Sources are flattened
 * into one list of world-space triangles, each triangle is binned into the tiles it can affect,
 * and each tile with triangles goes through Recast's voxel steps on its own. The resulting layers
 * are appended to one NavMeshData, which is dropped as a whole if a tile fails. The tile builder
 * keeps a reference to the triangle list, so that list must outlive it and must have its final
 * bounds before the first tile is built.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/nav/NavMeshLimits.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/PassThroughCompressor.h"

namespace engine::nav {
namespace {

// Every triangle of the sources in world space, with the Recast area of each (0 = not walkable,
// area index + 1 otherwise).
struct Geometry {
    // Three floats per vertex and three vertex indices per triangle. `areas` and `blocking` have
    // one entry per triangle, so triangle t owns triangles[t * 3] to triangles[t * 3 + 2],
    // areas[t] and blocking[t].
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    // Triangles of "Not Walkable" sources, which also take the walkable surface they lie on.
    std::vector<bool> blocking;
    // Grows with the vertices while gathering; Build then replaces it with the bounds to build,
    // whose y range becomes the height range of the tiles.
    Bounds bounds;
    bool empty = true;

    // Returns the new vertex's index. The first vertex starts the bounds at itself, so that they
    // enclose just the points added.
    int AddVertex(const Vector3& v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        if (empty) {
            bounds = Bounds(v, Vector3::zero());
            empty = false;
        } else {
            bounds.Encapsulate(v);
        }
        return static_cast<int>(vertices.size() / 3) - 1;
    }
    Vector3 Vertex(int index) const {
        const float* v = &vertices[static_cast<size_t>(index) * 3];
        return {v[0], v[1], v[2]};
    }
    int triangleCount() const { return static_cast<int>(areas.size()); }
};

// Steepness is judged by the upward part of the unit normal: flat ground has y = 1, a 60 degree
// slope 0.5, so with a 45 degree limit (about 0.707) the slope is refused. A face pointing down
// has a negative y, which makes the winding of the corners matter. The area is stored plus one
// because 0 is Recast's null area: area 0 becomes 1.
unsigned char RecastArea(int area, const Vector3& a, const Vector3& b, const Vector3& c, float minNormalY) {
    if (area == kNotWalkableArea || area < 0 || area >= kMaxAreas) {
        return RC_NULL_AREA;
    }
    const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    return normal.y > minNormalY ? static_cast<unsigned char>(area + 1) : RC_NULL_AREA;
}

// The three per-triangle lists grow together here, which keeps their indices in step. `blocking`
// follows the source's area alone: a wall of a walkable source gets the null area but does not
// clear the ground around it.
void AddTriangle(Geometry& geometry, int a, int b, int c, int area, float minNormalY) {
    geometry.triangles.insert(geometry.triangles.end(), {a, b, c});
    geometry.blocking.push_back(area == kNotWalkableArea);
    geometry.areas.push_back(
        RecastArea(area, geometry.Vertex(a), geometry.Vertex(b), geometry.Vertex(c), minNormalY));
}

void AddMesh(Geometry& geometry, const NavMeshBuildSource& source, float minNormalY) {
    const Mesh& mesh = *source.sourceObject;
    // The mesh's indices count from its own first vertex, so they are shifted by the vertices
    // already gathered.
    const int base = static_cast<int>(geometry.vertices.size() / 3);
    for (const Vector3& v : mesh.vertices) {
        geometry.AddVertex(source.transform.MultiplyPoint3x4(v));
    }
    // A mirroring transform turns front faces into back faces.
    const bool mirrored = source.transform.determinant() < 0.0f;
    const auto count = static_cast<uint32_t>(mesh.vertices.size());
    // An incomplete triple at the end is ignored, and a triangle naming a vertex the mesh lacks is
    // skipped, since its shifted index could point into another source's vertices or past the end.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const uint32_t a = mesh.triangles[i];
        uint32_t b = mesh.triangles[i + 1];
        uint32_t c = mesh.triangles[i + 2];
        if (a >= count || b >= count || c >= count) {
            continue;
        }
        if (mirrored) {
            // Swapping two corners reverses the winding, so a mirrored floor still has its normal
            // pointing up.
            std::swap(b, c);
        }
        AddTriangle(geometry, base + static_cast<int>(a), base + static_cast<int>(b),
                    base + static_cast<int>(c), source.area, minNormalY);
    }
}

void AddBox(Geometry& geometry, const NavMeshBuildSource& source, float minNormalY) {
    const Vector3 half = source.size * 0.5f;
    std::array<int, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sign on each axis: corner 5 = 1 + 4 lies at +x, -y, +z.
        const Vector3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z);
        corners[static_cast<size_t>(i)] = geometry.AddVertex(source.transform.MultiplyPoint3x4(local));
    }
    // The box's centre in world space, the reference for telling which way each face points.
    const Vector3 centre = source.transform.MultiplyPoint3x4(Vector3::zero());
    // Corner bits: 1 = +x, 2 = +y, 4 = +z; each face's corners go round its edge.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& face : kFaces) {
        std::array<int, 4> q{};
        Vector3 faceCentre;
        for (size_t k = 0; k < 4; ++k) {
            q[k] = corners[static_cast<size_t>(face[k])];
            faceCentre += geometry.Vertex(q[k]) * 0.25f;
        }
        // The table does not wind its faces consistently, so each normal is compared with the
        // direction from the box's centre to the face. In an unrotated box the bottom {0, 1, 5, 4}
        // already points down and stays, while the top {2, 3, 7, 6} also points down and is turned
        // over. The test uses transformed corners, so a mirroring transform needs no case of its
        // own.
        const Vector3 normal = Vector3::Cross(geometry.Vertex(q[1]) - geometry.Vertex(q[0]),
                                              geometry.Vertex(q[2]) - geometry.Vertex(q[0]));
        if (Vector3::Dot(normal, faceCentre - centre) < 0.0f) {
            // Exchanging the second and fourth corners reverses the direction but still goes round
            // the edge, so the two triangles below cover the face either way.
            std::swap(q[1], q[3]);
        }
        AddTriangle(geometry, q[0], q[1], q[2], source.area, minNormalY);
        AddTriangle(geometry, q[0], q[2], q[3], source.area, minNormalY);
    }
}

// A mesh source without a mesh adds nothing; if no source adds a vertex, the geometry stays marked
// empty.
Geometry Gather(const std::vector<NavMeshBuildSource>& sources, float minNormalY) {
    Geometry geometry;
    for (const NavMeshBuildSource& source : sources) {
        if (source.shape == NavMeshBuildSourceShape::Box) {
            AddBox(geometry, source, minNormalY);
        } else if (source.sourceObject) {
            AddMesh(geometry, source, minNormalY);
        }
    }
    return geometry;
}

// Recast's objects must go back through their own free functions. Held in a unique_ptr with this
// deleter, they are released on the early returns of a failed tile too.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Runs the Recast steps for one tile at a time with a configuration shared by the tiles. The
// geometry's bounds are read on each Build call, not in the constructor, so they may still be set
// after construction.
class TileBuilder {
public:
    TileBuilder(const NavMeshBuildSettings& settings, const Geometry& geometry, const Vector3& origin)
        : m_geometry(geometry), m_origin(origin) {
        m_config.cs = settings.voxelSize;
        m_config.ch = settings.voxelHeight;
        m_config.walkableSlopeAngle = settings.agentSlope;
        // Each rounding goes against the agent, so the mesh does not offer room it lacks: height
        // and radius go up, climb goes down. With 0.1 m voxels a height of 2 m is 20 voxels, and a
        // climb of 0.45 m is 4, not 5.
        m_config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.voxelHeight));
        m_config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / settings.voxelHeight));
        m_config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.voxelSize));
        m_config.tileSize = settings.tileSize;
        // Must agree with the border in NavMeshBuildSettings::Validate, which keeps the width
        // below within 255. The border lets erosion see what lies just beyond the tile, so that a
        // tile edge is not taken for the edge of the ground.
        m_config.borderSize = m_config.walkableRadius + 3;
        m_config.width = m_config.tileSize + m_config.borderSize * 2;
        m_config.height = m_config.width;
    }

    int borderSize() const { return m_config.borderSize; }

    // Appends the layers of tile (tx, tz), made of the given triangles.
    bool Build(int tx, int tz, const std::vector<int>& triangles, std::vector<std::vector<uint8_t>>& layers) {
        rcConfig cfg = m_config;
        // With the defaults a tile is 128 / 6 = 21.33 m wide and its border 1 m, so tile 0 covers
        // the origin - 1 m to the origin + 22.33 m on x and z.
        const float tile = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        const Vector3 min = m_geometry.bounds.min();
        const Vector3 max = m_geometry.bounds.max();
        cfg.bmin[0] = m_origin.x + static_cast<float>(tx) * tile - border;
        cfg.bmin[1] = min.y;
        cfg.bmin[2] = m_origin.z + static_cast<float>(tz) * tile - border;
        cfg.bmax[0] = m_origin.x + static_cast<float>(tx + 1) * tile + border;
        cfg.bmax[1] = max.y;
        cfg.bmax[2] = m_origin.z + static_cast<float>(tz + 1) * tile + border;

        std::unique_ptr<rcHeightfield, RecastDeleter> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&m_context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                           cfg.cs, cfg.ch)) {
            return false;
        }
        // The scratch lists keep their capacity from tile to tile. Only the indices and areas of
        // this tile's triangles are copied; the indices still refer to the full vertex list, which
        // is passed whole.
        m_tris.clear();
        m_areas.clear();
        for (const int t : triangles) {
            const auto at = static_cast<size_t>(t);
            m_tris.insert(m_tris.end(), m_geometry.triangles.begin() + at * 3,
                          m_geometry.triangles.begin() + at * 3 + 3);
            m_areas.push_back(m_geometry.areas[at]);
        }
        if (!rcRasterizeTriangles(
                &m_context, m_geometry.vertices.data(), static_cast<int>(m_geometry.vertices.size() / 3),
                m_tris.data(), m_areas.data(), static_cast<int>(m_areas.size()), *solid, cfg.walkableClimb)) {
            return false;
        }
        // The order matters: this filter makes low obstacles such as kerbs walkable again and
        // would undo the ledge filter if it ran after it. The last one removes spans with too
        // little headroom for the agent.
        rcFilterLowHangingWalkableObstacles(&m_context, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&m_context, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&m_context, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, RecastDeleter> chf(rcAllocCompactHeightfield());
        if (!chf ||
            !rcBuildCompactHeightfield(&m_context, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
            return false;
        }
        MarkBlocking(triangles, *chf);
        // Takes the agent's radius off the edges of the walkable area, so that a path can treat
        // the agent as a point.
        if (!rcErodeWalkableArea(&m_context, cfg.walkableRadius, *chf)) {
            return false;
        }
        std::unique_ptr<rcHeightfieldLayerSet, RecastDeleter> set(rcAllocHeightfieldLayerSet());
        // Splits floors that lie above each other into separate layers and strips the border, so a
        // layer is `tileSize` cells wide.
        if (!set || !rcBuildHeightfieldLayers(&m_context, *chf, cfg.borderSize, cfg.walkableHeight, *set)) {
            return false;
        }
        for (int i = 0; i < set->nlayers; ++i) {
            // A failure here may leave earlier layers of the tile in `layers`; the caller then
            // discards the whole mesh.
            if (!AddLayer(set->layers[i], tx, tz, i, layers)) {
                return false;
            }
        }
        return true;
    }

private:
    // Rasterising merges a surface into the walkable one it lies within a step of, so a flush "Not
    // Walkable" surface would vanish; its footprint is cleared instead (before erosion, which then
    // keeps the agent's radius from it).
    void MarkBlocking(const std::vector<int>& triangles, rcCompactHeightfield& chf) {
        // The climb in whole voxels, turned back into metres: 4 voxels of 0.1 m reach 0.4 m.
        const float reach = static_cast<float>(m_config.walkableClimb) * m_config.ch;
        for (const int t : triangles) {
            const auto at = static_cast<size_t>(t);
            if (!m_geometry.blocking[at]) {
                continue;
            }
            float corners[9];
            float low = 0.0f;
            float high = 0.0f;
            for (size_t k = 0; k < 3; ++k) {
                const Vector3 v = m_geometry.Vertex(m_geometry.triangles[at * 3 + k]);
                corners[k * 3] = v.x;
                corners[k * 3 + 1] = v.y;
                corners[k * 3 + 2] = v.z;
                low = k == 0 ? v.y : Mathf::Min(low, v.y);
                high = k == 0 ? v.y : Mathf::Max(high, v.y);
            }
            // Clears an upright prism over the triangle's footprint. A flat triangle at y = 2 with
            // a reach of 0.4 clears the surfaces between 1.6 and 2.4, while a floor well above or
            // below it stays walkable.
            rcMarkConvexPolyArea(&m_context, corners, 3, low - reach, high + reach, RC_NULL_AREA, chf);
        }
    }

    static bool AddLayer(const rcHeightfieldLayer& layer, int tx, int tz, int index,
                         std::vector<std::vector<uint8_t>>& layers) {
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile grid calls its second axis y; here that is the world's z.
        header.ty = tz;
        header.tlayer = index;
        std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
        std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
        // The narrowing to bytes loses nothing, because Validate keeps a tile with its border
        // within 255 voxels.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&PassThroughCompressor(), &header, layer.heights,
                                                 layer.areas, layer.cons, &data, &size))) {
            return false;
        }
        // The buffer comes from Detour's allocator, so the layer is copied into a vector and the
        // buffer is given back with dtFree.
        layers.emplace_back(data, data + size);
        dtFree(data);
        return true;
    }

    const Geometry& m_geometry;
    Vector3 m_origin;
    rcConfig m_config{};
    // Passing false turns off Recast's own logging and timers.
    rcContext m_context{false};
    std::vector<int> m_tris;
    std::vector<unsigned char> m_areas;
};

// Returns null on bad settings, too many tiles or a failed tile, with the reason logged.
std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings, Geometry& geometry,
                                   const Bounds& bounds) {
    // Checked before any voxel count is derived from the settings, so that none can overflow.
    if (const std::string problem = settings.Validate(); !problem.empty()) {
        Log::Error(problem);
        return nullptr;
    }
    auto data = std::make_unique<NavMeshData>();
    data->settings = settings;
    data->origin = bounds.min();
    TileBuilder builder(settings, geometry, data->origin);
    // Having no geometry is not an error: the result carries the settings and origin but no
    // layers.
    if (geometry.empty) {
        return data;
    }
    // The builder refers to this geometry, so it sees the new bounds although it was made earlier.
    geometry.bounds = bounds;
    const float tile = data->tileWorldSize();
    // Counted in doubles and compared with the limit before the conversion to int32_t, which a
    // huge extent would overflow. With 20 m tiles an extent of 50 m gives 2.5, so 3 tiles; an
    // extent of zero still gets one.
    const double tilesX = std::max(1.0, std::ceil(static_cast<double>(bounds.size().x) / tile));
    const double tilesZ = std::max(1.0, std::ceil(static_cast<double>(bounds.size().z) / tile));
    if (!(tilesX * tilesZ <= static_cast<double>(NavMeshData::kMaxTiles))) {
        Log::Error("The navigation mesh's bounds hold too many tiles: build smaller bounds or larger tiles");
        return nullptr;
    }
    data->tilesX = static_cast<int32_t>(tilesX);
    data->tilesZ = static_cast<int32_t>(tilesZ);

    // Each triangle goes to every tile whose bordered square it overlaps.
    const float border = static_cast<float>(builder.borderSize()) * settings.voxelSize;
    const auto tileIndex = [&](int x, int z) {
        return static_cast<size_t>(z) * static_cast<size_t>(data->tilesX) + static_cast<size_t>(x);
    };
    // The index one row past the last equals the number of tiles: with 3 by 2 tiles, tileIndex(0,
    // 2) is 6.
    std::vector<std::vector<int>> binned(tileIndex(0, data->tilesZ));
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        const size_t first = static_cast<size_t>(t) * 3;
        Vector3 lo = geometry.Vertex(geometry.triangles[first]);
        Vector3 hi = lo;
        for (size_t k = 1; k < 3; ++k) {
            const Vector3 v = geometry.Vertex(geometry.triangles[first + k]);
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        const auto cell = [&](float value, float origin) {
            return static_cast<int>(std::floor((value - origin) / tile));
        };
        // Widening by the border puts a triangle near an edge into both tiles: with 20 m tiles and
        // a 1 m border, x from 19.5 to 19.8 gives tiles 0 and 1. Clamping leaves a triangle beyond
        // the grid with an empty range, such as 0 to -1, so it goes nowhere.
        const int x0 = std::max(0, cell(lo.x - border, data->origin.x));
        const int x1 = std::min(data->tilesX - 1, cell(hi.x + border, data->origin.x));
        const int z0 = std::max(0, cell(lo.z - border, data->origin.z));
        const int z1 = std::min(data->tilesZ - 1, cell(hi.z + border, data->origin.z));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                binned[tileIndex(x, z)].push_back(t);
            }
        }
    }
    for (int z = 0; z < data->tilesZ; ++z) {
        for (int x = 0; x < data->tilesX; ++x) {
            const auto& triangles = binned[tileIndex(x, z)];
            // Tiles without triangles are skipped. That leaves no gap to track, since each layer's
            // header names its own tile.
            if (!triangles.empty() && !builder.Build(x, z, triangles, data->layers)) {
                Log::Error("Building navigation mesh tile " + std::to_string(x) + ", " + std::to_string(z) +
                           " failed");
                return nullptr;
            }
        }
    }
    return data;
}

}  // namespace

std::vector<NavMeshBuildSource> NavMeshBuilder::CollectSources() {
    std::vector<NavMeshBuildSource> sources;
    for (const auto& collector : Navigation::Instance().sourceCollectors()) {
        collector(sources);
    }
    std::vector<NavMeshBuildSource> kept;
    kept.reserve(sources.size());
    for (NavMeshBuildSource& source : sources) {
        // A source without a live component has no object to look for a modifier on and is kept as
        // it came.
        if (Component* component = source.component.Get()) {
            if (Ref<NavMeshModifier> modifier = component->GetComponentInParent<NavMeshModifier>(true)) {
                if (modifier->ignoreFromBuild) {
                    continue;
                }
                if (modifier->overrideArea) {
                    // An override to kNotWalkableArea also makes the source's triangles blocking
                    // when they are gathered.
                    source.area = modifier->area;
                }
            }
        }
        kept.push_back(std::move(source));
    }
    return kept;
}

std::unique_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(
    const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources) {
    // The slope limit becomes the smallest upward part of a walkable normal. This runs before the
    // settings are checked, but Build refuses bad ones before it uses the triangles.
    Geometry geometry = Gather(sources, std::cos(settings.agentSlope * Mathf::Deg2Rad));
    const Bounds bounds = geometry.bounds;
    return Build(settings, geometry, bounds);
}

// Gathers the triangles of all sources, as above, but lays the tile grid from bounds.min();
// triangles that miss the grid are dropped in the binning.
std::unique_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources,
                                                              const Bounds& bounds) {
    Geometry geometry = Gather(sources, std::cos(settings.agentSlope * Mathf::Deg2Rad));
    return Build(settings, geometry, bounds);
}

}  // namespace engine::nav
