/*
 * Gathers vertex attributes in parallel arrays and triangles as index triples in one mesh, then
 * hands that mesh over. The facing variants read positions and normals back by index, so vertices
 * must be added before the triangles that use them.
 */
#include "engine/render/MeshBuilder.h"

namespace engine::render {

uint32_t MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv, const Color& color) {
    m_mesh->vertices.push_back(position);
    m_mesh->normals.push_back(normal);
    m_mesh->uv.push_back(uv);
    m_mesh->colors.push_back(color);
    return static_cast<uint32_t>(m_mesh->vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    m_mesh->triangles.insert(m_mesh->triangles.end(), {a, b, c});
}

void MeshBuilder::AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    const auto& v = m_mesh->vertices;
    // For a (0,0,0), b (0,1,0) and c (1,0,0) this gives (0,0,-1), so an outward of (0,0,-1) keeps
    // the order a, b, c.
    const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    const float facing = Vector3::Dot(face, outward);
    if (face.sqrMagnitude() <= 1e-14f) {
        return;
    }
    if (facing >= 0.0f) {
        AddTriangle(a, b, c);
    } else {
        AddTriangle(a, c, b);
    }
}

void MeshBuilder::AddQuadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& outward) {
    AddTriangleFacing(a, b, c, outward);
    AddTriangleFacing(a, c, d, outward);
}

void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const auto& n = m_mesh->normals;
    AddTriangleFacing(a, b, c, n[a] + n[b] + n[c]);
    AddTriangleFacing(a, c, d, n[a] + n[c] + n[d]);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    m_mesh->name = std::move(name);
    m_mesh->RecalculateBounds();
    std::shared_ptr<Mesh> built = std::move(m_mesh);
    // A fresh mesh keeps later additions out of the one handed over.
    m_mesh = std::make_shared<Mesh>();
    return built;
}

}  // namespace engine::render
