#pragma once

#include "engine/core/Vector3.h"

namespace engine::nav {

// The result of a sample, a ray or a path sample on the navigation mesh.
struct NavMeshHit {
    Vector3 position;
    // The wall's normal for a ray that hit an edge; zero otherwise.
    Vector3 normal;
    float distance = 0.0f;
    // 1 << area of the polygon at `position`; 0 when there is none.
    int mask = 0;
    bool hit = false;
};

}  // namespace engine::nav
