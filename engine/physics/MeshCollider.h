#pragma once

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine::physics {

// A static triangle mesh, collided on both faces. It never moves with a body: on a body's object it
// still stands where its object stands. Changes to the mesh are seen through its version.
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)

public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;
    Kind kind() const override { return Kind::Mesh; }

    std::shared_ptr<const Mesh> sharedMesh;

protected:
    Bounds LocalBounds() const override;
};

}  // namespace engine::physics
