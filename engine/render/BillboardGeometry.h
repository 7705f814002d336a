#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mesh.h"
#include "engine/core/Vector3.h"

namespace engine::render {

class Camera;

// Camera-facing geometry in world space for lines, trails and particles.
class BillboardGeometry {
public:
    struct Point {
        Vector3 position;
        float width = 1.0f;
        Color color = Color::white();
    };
    // A ribbon through the points, turned towards the camera; `loop` joins the last point to the first.
    static void BuildStrip(const std::vector<Point>& points, bool loop, const Camera& camera, Mesh& out);
    // One square per point, `width` across, facing the camera.
    static void BuildQuads(const std::vector<Point>& points, const Camera& camera, Mesh& out);
};

}  // namespace engine::render
