/*
 * Checks build settings in three steps and returns the first problem found as text, or an empty
 * string when there is none.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include <cmath>

namespace engine::nav {

std::string NavMeshBuildSettings::Validate() const {
    const auto finite = [](float v) { return std::isfinite(v); };
    // The whole condition is negated so that a NaN slope, for which both range comparisons are
    // false, is refused too.
    if (!(finite(agentRadius) && finite(agentHeight) && finite(agentClimb) && finite(voxelSize) &&
          finite(voxelHeight) && agentRadius > 0.0f && agentHeight > 0.0f && agentClimb >= 0.0f &&
          voxelSize > 0.0f && voxelHeight > 0.0f && agentSlope >= 0.0f && agentSlope <= 90.0f &&
          tileSize > 0 && maxObstacles >= 0 && maxObstacles <= 65535)) {
        return "Navigation mesh settings need a positive agent size, voxel size and tile size";
    }
    // Layers count their cells and heights in bytes.
    const float border = std::ceil(agentRadius / voxelSize) + 3.0f;
    // The defaults give ceil(0.5 / (1/6)) + 3 = 6 border voxels, so 128 + 2 * 6 = 140 fits.
    if (static_cast<float>(tileSize) + border * 2.0f > 255.0f) {
        return "A navigation mesh tile and its border must fit in 255 voxels: lower tileSize";
    }
    if (agentHeight / voxelHeight > 255.0f || agentClimb / voxelHeight > 255.0f) {
        return "The agent's height and climb must fit in 255 voxels: raise voxelHeight";
    }
    return {};
}

}  // namespace engine::nav
