/*
 * Adds a joint to the physics world when enabled and takes it out when disabled or destroyed,
 * using the world recorded in its state.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/State.h"

namespace engine::physics {

Joint::Joint() : m_state(std::make_unique<internal::JointState>()) {}

// The copy ties to the same connected body but starts with its own empty state, so it shares no
// constraint with the original.
Joint::Joint(const Joint& other)
    : Behaviour(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      enableCollision(other.enableCollision),
      m_state(std::make_unique<internal::JointState>()) {}

Joint::~Joint() {
    if (m_state->world != nullptr) {
        m_state->world->RemoveJoint(*this);
    }
}

void Joint::OnEnable() {
    PhysicsWorld::Get().AddJoint(*this);
}

void Joint::OnDisable() {
    if (m_state->world != nullptr) {
        m_state->world->RemoveJoint(*this);
    }
}

}  // namespace engine::physics
