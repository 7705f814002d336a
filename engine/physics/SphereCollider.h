#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// The radius scales with the largest of the object's scale components.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)

public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    Kind kind() const override { return Kind::Sphere; }

    Vector3 center;
    float radius = 0.5f;

protected:
    Bounds LocalBounds() const override { return Bounds(center, Vector3::one() * (2.0f * radius)); }
};

}  // namespace engine::physics
