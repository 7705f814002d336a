#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine::physics {

class Rigidbody;
namespace internal {
struct ColliderState;
}

// A shape in the physics world. On an object with a Rigidbody in it or in a parent it moves with
// that body; otherwise it is static. Each collider keeps its object's layer, its own trigger flag and
// its own enabled flag; settings are read at every physics step, so writing them at run time works.
class Collider : public Behaviour {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh, Wheel };

    ~Collider() override;
    virtual Kind kind() const = 0;

    // A trigger reports overlaps and never pushes anything.
    bool isTrigger = false;
    // Null uses the default material.
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    // The material in effect; a collider without one gets a default material of its own.
    std::shared_ptr<PhysicMaterial> material();

    // The enabled body this collider moves with, on its object or a parent; null when static.
    Ref<Rigidbody> attachedRigidbody() const;
    int layer() const;

    // The world-space box around the collider.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const;

protected:
    Collider();
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    // The shape's box in the object's own space, before its scale.
    virtual Bounds LocalBounds() const = 0;

private:
    friend class PhysicsWorld;
    std::unique_ptr<internal::ColliderState> m_state;
};

}  // namespace engine::physics
