#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine::render {

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter)

public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : m_mesh(std::move(mesh)) {}
    // A copy shares the mesh and makes its own copy when asked for mesh().
    MeshFilter(const MeshFilter& other) : Component(other), m_mesh(other.m_mesh) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy of the mesh, made on first use, so editing it leaves other users alone.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> m_mesh;
    bool m_owned = false;
};

}  // namespace engine::render
