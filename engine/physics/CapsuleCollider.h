#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// A capsule along one of the object's axes. Its height counts the caps, so a height below twice the
// radius gives a sphere.
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)

public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;
    Kind kind() const override { return Kind::Capsule; }

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    // 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

protected:
    Bounds LocalBounds() const override;
};

}  // namespace engine::physics
