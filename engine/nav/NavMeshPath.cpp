/*
 * Manages a path's buffers, which are reserved at the query limit and emptied without being
 * released.
 */
#include "engine/nav/NavMeshPath.h"

#include <algorithm>

#include "engine/nav/NavMeshLimits.h"

namespace engine::nav {

NavMeshPath::NavMeshPath() {
    m_corners.reserve(kMaxPathPolygons);
    m_polygons.reserve(kMaxPathPolygons);
}

// The vector's size is the limit, not its capacity, so an empty one receives nothing.
int NavMeshPath::GetCornersNonAlloc(std::vector<Vector3>& results) const {
    const size_t count = std::min(results.size(), m_corners.size());
    std::copy_n(m_corners.begin(), count, results.begin());
    return static_cast<int>(count);
}

void NavMeshPath::ClearCorners() {
    m_corners.clear();
    m_polygons.clear();
    m_status = NavMeshPathStatus::PathInvalid;
    m_meshVersion = 0;
    m_endsKnown = false;
}

}  // namespace engine::nav
