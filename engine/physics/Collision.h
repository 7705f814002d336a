#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider;
class Rigidbody;

// One point of a contact, seen from the collider that receives the report.
struct ContactPoint {
    Vector3 point;
    // Points out of the other collider, towards this one.
    Vector3 normal;
    // Negative while the colliders overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A contact between two colliders, as reported to one of them.
class Collision {
public:
    // The other side.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    // The other body's velocity relative to this one before the step: two bodies closing on each
    // other give a positive dot with the contact normal.
    Vector3 relativeVelocity;
    // The total impulse that resolved the contact in the step, acting on this side.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine::physics
