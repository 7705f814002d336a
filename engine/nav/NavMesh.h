#pragma once

#include <string_view>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine::nav {

class NavMeshData;

// Queries on the loaded navigation mesh, and loading it. Positions are matched to the mesh within
// twice the agent radius sideways and the agent height up and down.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Fills `path` from source to target over the areas of the mask. True when a path was found:
    // complete, or partial up to the reachable point nearest to the target.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    // The nearest point on the mesh within maxDistance; its area is in hit.mask.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    // Walks the mesh in a straight line from source towards target. True when an edge (a wall or an
    // area outside the mask) stops it; hit then gives where, the wall's normal and the distance.
    // A source off the mesh counts as stopped where it stands.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask);

    // Area index by name, -1 for an unknown name; its mask is 1 << (index & 31).
    static int GetAreaFromName(std::string_view areaName);
    static float GetAreaCost(int areaIndex);
    static void SetAreaCost(int areaIndex, float cost);

    // Makes the data the mesh of the world, replacing any; false when it cannot be loaded, which
    // leaves the current mesh in place (so do a missing or damaged asset and a failed build).
    static bool AddNavMeshData(const NavMeshData& data);
    // Builds from the static geometry of the loaded scenes and loads the result.
    static bool BuildNavMesh(const NavMeshBuildSettings& settings = {});
    // Loads a baked mesh: "Navigation/City" is assets/Navigation/City.navmesh.
    static bool LoadNavMeshAsset(std::string_view assetPath);
    static void RemoveAllNavMeshData();
    static bool hasNavMesh();
};

}  // namespace engine::nav
