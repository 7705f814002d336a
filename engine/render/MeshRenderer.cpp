/*
 * Takes both the bounds and the mesh to draw from the object's MeshFilter, looked up anew on each
 * call, so a replaced mesh is picked up without any notice.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine::render {

Bounds MeshRenderer::bounds() const {
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        return Bounds(transform().position(), Vector3::zero());
    }
    return LocalToWorldBounds(filter->sharedMesh()->bounds());
}

std::shared_ptr<const Mesh> MeshRenderer::renderMesh(const Camera& /*camera*/) {
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

}  // namespace engine::render
