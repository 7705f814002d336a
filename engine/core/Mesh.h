#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Plain triangle geometry, shared by rendering, physics and navigation (held in std::shared_ptr).
// Front faces wind clockwise seen from the front: (b - a) x (c - a) points out of the front face.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    // Three indices into vertices per triangle.
    std::vector<uint32_t> triangles;

    const Bounds& bounds() const { return m_bounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted sum of its triangles' face normals.
    void RecalculateNormals();
    void Clear();
    size_t triangleCount() const { return triangles.size() / 3; }
    // Increments whenever the geometry is changed through this class; users cache by it.
    uint64_t version() const { return m_version; }
    void MarkChanged() { ++m_version; }

private:
    Bounds m_bounds;
    uint64_t m_version = 0;
};

}  // namespace engine
