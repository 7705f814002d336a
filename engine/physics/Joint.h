#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine::physics {

class Rigidbody;
namespace internal {
struct JointState;
}

// Ties the body on this object to `connectedBody`, or to the world when that is null. The anchor
// and axes are in this object's space; the connected side is taken where it stands when the joint
// is first made. Settings are read at every physics step.
class Joint : public Behaviour {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    // The joint's main axis (the hinge's axle, the twist axis).
    Vector3 axis = Vector3::right();
    // Whether the two bodies still collide with each other.
    bool enableCollision = false;

protected:
    Joint();
    Joint(const Joint& other);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<internal::JointState> m_state;
};

}  // namespace engine::physics
