#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshPathStatus.h"

namespace engine::nav {

// A path on the navigation mesh: its corners from the start to the end, and the polygons it crosses.
// Queries fill a path the caller keeps and reuses; once its buffers have grown, refilling it allocates
// nothing.
class NavMeshPath {
public:
    NavMeshPath();

    const std::vector<Vector3>& corners() const { return m_corners; }
    // Copies up to results.size() corners; returns how many were copied.
    int GetCornersNonAlloc(std::vector<Vector3>& results) const;
    NavMeshPathStatus status() const { return m_status; }
    // Empties the path (its status becomes invalid) and keeps its buffers.
    void ClearCorners();

private:
    friend class NavMesh;
    friend class NavMeshAgent;
    friend class NavMeshQueries;

    std::vector<Vector3> m_corners;
    // Polygon references of the mesh version below.
    std::vector<uint32_t> m_polygons;
    NavMeshPathStatus m_status = NavMeshPathStatus::PathInvalid;
    uint64_t m_meshVersion = 0;
    // Where a search started and the end its corners were pulled towards, on the tiles of that
    // generation: an agent that follows the path from that very start to that very end has its corners.
    Vector3 m_start;
    Vector3 m_end;
    bool m_endsKnown = false;
    uint64_t m_tilesGeneration = 0;
};

}  // namespace engine::nav
