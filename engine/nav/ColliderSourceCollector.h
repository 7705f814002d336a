#pragma once

#include <vector>

#include "engine/nav/NavMeshBuildSource.h"

namespace engine::physics {
class Collider;
}

namespace engine::nav {

// Gives a navigation mesh build the static colliders of the loaded scenes: every enabled, solid
// collider on an active static object (GameObject::isStatic) that no rigid body carries. Boxes go in
// as boxes, spheres and capsules as the boxes around them, mesh colliders as their meshes; each source
// names its collider, so that the modifiers of its object apply. The navigation module registers it.
class ColliderSourceCollector {
public:
    static void Collect(std::vector<NavMeshBuildSource>& sources);
    // Whether the collider is part of the static world that navigation is built from.
    static bool IsStaticGeometry(const physics::Collider& collider);
};

}  // namespace engine::nav
