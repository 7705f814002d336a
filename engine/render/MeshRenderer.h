#pragma once

#include "engine/render/Renderer.h"

namespace engine::render {

// Draws the mesh of the object's MeshFilter with its materials.
class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)

public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    MeshRenderer(const MeshRenderer&) = default;

    // The mesh's bounds (as last recalculated) placed in the world; an empty box at the object
    // without a mesh.
    Bounds bounds() const override;

protected:
    std::shared_ptr<const Mesh> renderMesh(const Camera& camera) override;
};

}  // namespace engine::render
