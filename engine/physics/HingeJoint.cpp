/*
 * Reads a hinge's current angle from its Bullet constraint, reached through PhysicsWorld because
 * the joint's state is private to Joint.
 */
#include "engine/physics/HingeJoint.h"

#include <numbers>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/State.h"

namespace engine::physics {

float HingeJoint::angle() const {
    const internal::JointState& state = PhysicsWorld::StateOf(*this);
    // Without a constraint there is nothing to measure, so the angle reads 0.
    if (!state.constraint) {
        return 0.0f;
    }
    // Radians to degrees: pi/2 becomes 90.
    return state.constraint->getAngle(0) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace engine::physics
