#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine::anim {

// The box that stands for a bone: what the renderer draws and the ragdoll builder gives a collider.
// In the bone's local space, in metres.
class BoneShape final : public Component {
    ENGINE_COMPONENT(BoneShape)

public:
    BoneShape() = default;
    BoneShape(const Vector3& size, const Vector3& center) : size(size), center(center) {}
    BoneShape(const BoneShape& other) : Component(other), size(other.size), center(other.center) {}

    Vector3 size = Vector3::one() * 0.1f;
    Vector3 center;
};

}  // namespace engine::anim
