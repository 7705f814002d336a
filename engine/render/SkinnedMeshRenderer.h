#pragma once

#include <memory>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// A mesh whose vertices follow bones: each vertex moves rigidly with one bone (the parts of an
// animated body), skinned on the CPU each time it is drawn.
class SkinnedMeshRenderer final : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer)

public:
    SkinnedMeshRenderer() = default;
    // A copy shares the mesh; its skinned copy is its own.
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    // Per vertex, the index into `bones` it follows. Without bones (or with a list of the wrong
    // length) the mesh follows this object's transform.
    std::vector<int> boneIndices;
    // Per bone, from mesh space to the bone's space at bind time; identity when missing.
    std::vector<Matrix4x4> bindposes;
    // Skin only while visible: off-screen bodies then cost nothing.
    bool updateWhenOffscreen = false;

    Bounds bounds() const override;

protected:
    std::shared_ptr<const Mesh> renderMesh(const Camera& camera) override;
    Matrix4x4 renderMatrix() const override;

private:
    bool skinned() const;
    Matrix4x4 BoneMatrix(size_t bone) const;

    std::shared_ptr<Mesh> m_skinned;
};

}  // namespace engine::render
