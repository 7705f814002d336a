#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)

public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    Kind kind() const override { return Kind::Box; }

    // In the object's space, scaled by its scale.
    Vector3 center;
    Vector3 size = Vector3::one();

protected:
    Bounds LocalBounds() const override { return Bounds(center, size); }
};

}  // namespace engine::physics
