/*
 * Ties a collider component to the physics world and answers questions about its body, material
 * and world-space box. Enabling adds it to the current world; disabling or destroying removes it
 * from the world recorded in its state. The box is built from the LocalBounds of the concrete
 * shape, carried through the object's transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/State.h"

namespace engine::physics {

Collider::Collider() : m_state(std::make_unique<internal::ColliderState>()) {}

// Settings are copied and the material is shared, but the state is fresh, so the copy does not
// pass for a member of the original's world.
Collider::Collider(const Collider& other)
    : Behaviour(other),
      isTrigger(other.isTrigger),
      sharedMaterial(other.sharedMaterial),
      m_state(std::make_unique<internal::ColliderState>()) {}

// The derived part is already gone here, so removal must not call kind() or LocalBounds().
Collider::~Collider() {
    if (m_state->world != nullptr) {
        m_state->world->RemoveCollider(*this);
    }
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_state->world != nullptr) {
        m_state->world->RemoveCollider(*this);
    }
}

std::shared_ptr<PhysicMaterial> Collider::material() {
    if (!sharedMaterial) {
        // Stored in the public field, so later calls return the same material and colliders copied
        // from now on share it.
        sharedMaterial = std::make_shared<PhysicMaterial>("Default");
    }
    return sharedMaterial;
}

// Searches upwards from the collider's own object, so the nearest enabled body wins; a disabled
// one is passed over and the search goes on to the parents.
Ref<Rigidbody> Collider::attachedRigidbody() const {
    for (const GameObject* object = &gameObject(); object != nullptr; object = object->parent()) {
        for (const auto& component : object->components()) {
            if (auto* body = detail::ComponentAs<Rigidbody>(component.get()); body && body->isActiveAndEnabled()) {
                return Ref<Rigidbody>(body);
            }
        }
    }
    return Ref<Rigidbody>();
}

int Collider::layer() const {
    return gameObject().layer();
}

Bounds Collider::bounds() const {
    const Bounds local = LocalBounds();
    const Transform& t = transform();
    const Vector3 center = t.TransformPoint(local.center);
    // The world box of a rotated, scaled box: each world axis gathers the absolute projections.
    const Vector3 ex = t.TransformVector(Vector3(local.extents.x, 0, 0));
    const Vector3 ey = t.TransformVector(Vector3(0, local.extents.y, 0));
    const Vector3 ez = t.TransformVector(Vector3(0, 0, local.extents.z));
    // Extents (1, 2, 3) turned 90 degrees about Z give ex (0, 1, 0), ey (-2, 0, 0) and ez (0, 0,
    // 3), which add up to (2, 1, 3).
    const Vector3 extents(std::abs(ex.x) + std::abs(ey.x) + std::abs(ez.x),
                          std::abs(ex.y) + std::abs(ey.y) + std::abs(ez.y),
                          std::abs(ex.z) + std::abs(ey.z) + std::abs(ez.z));
    // Bounds takes the full size, hence the doubling.
    return Bounds(center, extents * 2.0f);
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    return bounds().ClosestPoint(position);
}

}  // namespace engine::physics
