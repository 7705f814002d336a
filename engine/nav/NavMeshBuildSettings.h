#pragma once

#include <cstdint>
#include <string>

namespace engine::nav {

// What a navigation mesh is built for: the agent's size and reach, and the voxel grid the geometry is
// sampled on. Distances in metres, the slope in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    // The highest step the agent walks up.
    float agentClimb = 0.4f;
    // The steepest walkable slope.
    float agentSlope = 45.0f;
    // Horizontal and vertical voxel size; a third of the radius keeps narrow passages open.
    float voxelSize = 1.0f / 6.0f;
    float voxelHeight = 0.1f;
    // Tile edge in voxels. A tile plus its border must fit in 255 voxels, and a carving obstacle
    // rebuilds only the tiles it touches, so smaller tiles make obstacles cheaper.
    int32_t tileSize = 128;
    // Obstacles that can carve at the same time.
    int32_t maxObstacles = 256;

    // Why these settings cannot make a mesh; empty when they can.
    std::string Validate() const;
};

}  // namespace engine::nav
