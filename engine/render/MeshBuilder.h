#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Mesh.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::render {

// Collects vertices and triangles into a Mesh. Triangles can be added by their facing, so builders of
// procedural shapes never get the winding wrong: the front face winds clockwise seen from the front.
class MeshBuilder {
public:
    MeshBuilder() : m_mesh(std::make_shared<Mesh>()) {}

    uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv,
                       const Color& color = Color::white());
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Winds the triangle so that its front faces along `outward`; degenerate triangles are dropped.
    void AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward);
    // Two triangles (a, b, c) and (a, c, d), each wound to face along `outward`.
    void AddQuadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& outward);
    // Two triangles facing along the vertices' own normals.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    Mesh& mesh() { return *m_mesh; }
    // The mesh with its bounds; the builder is empty afterwards.
    std::shared_ptr<Mesh> Build(std::string name);

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine::render
