/*
 * Moves mesh vertices with their bones on the CPU and gives the result to the base renderer as an
 * ordinary mesh. One test decides between skinned and rigid drawing, and the mesh, matrix and
 * bounds methods must all follow it, because skinned vertices are already in world space. The
 * shared mesh is only read; results go into a private mesh reused between calls.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::render {

// The skinned mesh is left out, so the copy builds its own and the two do not overwrite each
// other's vertices.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other),
      sharedMesh(other.sharedMesh),
      bones(other.bones),
      boneIndices(other.boneIndices),
      bindposes(other.bindposes),
      updateWhenOffscreen(other.updateWhenOffscreen) {}

bool SkinnedMeshRenderer::skinned() const {
    // Needs exactly one index per vertex: 24 vertices with 23 indices draw rigidly, which also
    // keeps the per-vertex loops within boneIndices.
    return sharedMesh && !bones.empty() && boneIndices.size() == sharedMesh->vertices.size();
}

Matrix4x4 SkinnedMeshRenderer::BoneMatrix(size_t bone) const {
    const Matrix4x4 bind = bone < bindposes.size() ? bindposes[bone] : Matrix4x4::identity();
    const Transform* transform = bone < bones.size() ? bones[bone].Get() : nullptr;
    const Matrix4x4 world = transform ? transform->localToWorldMatrix() : this->transform().localToWorldMatrix();
    // The bind matrix acts first. For a bone bound at (0, 2, 0), it takes a vertex there to the
    // origin; with the bone now at (5, 2, 0), the world matrix puts the vertex at (5, 2, 0).
    return world * bind;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!sharedMesh) {
        return Bounds(transform().position(), Vector3::zero());
    }
    if (!skinned()) {
        return LocalToWorldBounds(sharedMesh->bounds());
    }
    // The box around every bone's share of the mesh is cheap next to skinning and always covers it.
    Bounds world;
    bool first = true;
    for (size_t i = 0; i < sharedMesh->vertices.size(); ++i) {
        const auto bone = static_cast<size_t>(boneIndices[i]);
        const Vector3 p = BoneMatrix(bone).MultiplyPoint3x4(sharedMesh->vertices[i]);
        // Starts from the first point, so that a default box does not become part of the result.
        if (first) {
            world = Bounds(p, Vector3::zero());
            first = false;
        } else {
            world.Encapsulate(p);
        }
    }
    return world;
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::renderMesh(const Camera& /*camera*/) {
    if (!skinned()) {
        return sharedMesh;
    }
    // The copy is made once and refilled on later calls, so a caller holding the returned mesh
    // sees it change at the next draw.
    if (!m_skinned) {
        m_skinned = std::make_shared<Mesh>(*sharedMesh);
    }
    // One matrix per bone is worked out up front, instead of one per vertex.
    std::vector<Matrix4x4> matrices(bones.size());
    for (size_t b = 0; b < bones.size(); ++b) {
        matrices[b] = BoneMatrix(b);
    }
    const Mesh& source = *sharedMesh;
    m_skinned->vertices.resize(source.vertices.size());
    m_skinned->normals.resize(source.normals.size());
    m_skinned->triangles = source.triangles;
    m_skinned->colors = source.colors;
    m_skinned->uv = source.uv;
    for (size_t i = 0; i < source.vertices.size(); ++i) {
        const auto bone = static_cast<size_t>(boneIndices[i]);
        const Matrix4x4& m = bone < matrices.size() ? matrices[bone] : matrices.front();
        m_skinned->vertices[i] = m.MultiplyPoint3x4(source.vertices[i]);
        if (i < source.normals.size()) {
            // Normals turn with the bone but ignore its translation; normalising undoes length
            // changes from a scaled bone.
            m_skinned->normals[i] = m.MultiplyVector(source.normals[i]).normalized();
        }
    }
    m_skinned->MarkChanged();
    return m_skinned;
}

Matrix4x4 SkinnedMeshRenderer::renderMatrix() const {
    // Applying the object's transform to skinned vertices would move them a second time.
    return skinned() ? Matrix4x4::identity() : transform().localToWorldMatrix();
}

}  // namespace engine::render
