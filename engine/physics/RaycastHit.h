#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::physics {

class Collider;
class Rigidbody;

// What a ray, line or sphere cast hit.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<engine::physics::Collider> collider;
    // The collider's transform.
    Ref<engine::Transform> transform;
    // The collider's body; null for a static collider.
    Ref<engine::physics::Rigidbody> rigidbody;
    // Whether the hit collider is a trigger.
    bool isTrigger = false;
};

}  // namespace engine::physics
