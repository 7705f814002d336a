#pragma once

namespace engine::nav {

enum class NavMeshPathStatus {
    // The path ends at the target.
    PathComplete = 0,
    // The target cannot be reached: the path ends at the reachable point nearest to it.
    PathPartial = 1,
    // No path: the start or the target is not on the mesh.
    PathInvalid = 2,
};

}  // namespace engine::nav
