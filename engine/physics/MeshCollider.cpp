/*
 * Fits a box around the mesh's vertices in object space; a missing or empty mesh gives a default
 * Bounds.
 */
#include "engine/physics/MeshCollider.h"

namespace engine::physics {

Bounds MeshCollider::LocalBounds() const {
    if (!sharedMesh || sharedMesh->vertices.empty()) {
        return Bounds();
    }
    // Starts at a real vertex, not the origin, so vertices at x 5 and 7 span 5 to 7, not 0 to 7.
    Bounds box(sharedMesh->vertices.front(), Vector3::zero());
    for (const Vector3& vertex : sharedMesh->vertices) {
        box.Encapsulate(vertex);
    }
    return box;
}

}  // namespace engine::physics
