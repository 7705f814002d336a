#pragma once

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Plane.h"

namespace engine::render {

class Camera;

// Frustum planes and the box test, for culling in the renderer and visibility checks in game code.
class GeometryUtility {
public:
    // Left, right, bottom, top, near, far; every normal points into the frustum.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // From a world-to-clip matrix (projection times view, OpenGL clip space).
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    // True unless the box lies wholly behind one of the planes. Conservative: a box near a corner of
    // the frustum may test inside while outside.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine::render
