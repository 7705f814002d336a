/*
 * Lends out a mesh either shared or private, with m_owned telling whether mesh() may return it as
 * it is or must copy it first.
 */
#include "engine/render/MeshFilter.h"

namespace engine::render {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_owned = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!m_mesh) {
        m_mesh = std::make_shared<Mesh>();
        m_owned = true;
    } else if (!m_owned) {
        auto copy = std::make_shared<Mesh>(*m_mesh);
        copy->name = m_mesh->name + " Instance";
        m_mesh = std::move(copy);
        m_owned = true;
    }
    return m_mesh;
}

// Counts as owned from here on, so mesh() returns this very object uncopied.
void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_owned = true;
}

}  // namespace engine::render
