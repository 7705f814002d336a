#include "engine/anim/RigidbodyRootMotion.h"

#include "engine/physics/Rigidbody.h"

namespace engine::anim {
namespace {

// Exactly: the engine's == on vectors and rotations forgives small differences, and a step may move
// a body by less than those.
bool SamePose(const Vector3& a, const Quaternion& ra, const Vector3& b, const Quaternion& rb) {
    return a.x == b.x && a.y == b.y && a.z == b.z && ra.x == rb.x && ra.y == rb.y && ra.z == rb.z &&
           ra.w == rb.w;
}

}  // namespace

void RigidbodyRootMotion::Apply(physics::Rigidbody& body, const Vector3& deltaPosition,
                                const Quaternion& deltaRotation, float deltaTime) {
    const bool still = deltaPosition == Vector3::zero() && deltaRotation == Quaternion::identity();
    if (still && !m_moving) {
        return;
    }
    m_moving = !still;
    const bool kinematic = body.isKinematic;
    AdvanceTargets(body, kinematic ? deltaPosition : Vector3::zero(), deltaRotation);
    if (kinematic) {
        body.MovePosition(m_targetPosition);
    } else {
        DriveVelocity(body, deltaPosition, deltaTime);
    }
    // Only a real turn: placing a body at its own rotation would still wake it and re-place it.
    if (m_turned) {
        body.MoveRotation(m_targetRotation);
    }
}

void RigidbodyRootMotion::AdvanceTargets(const physics::Rigidbody& body, const Vector3& deltaPosition,
                                         const Quaternion& deltaRotation) {
    const Vector3 position = body.position();
    const Quaternion rotation = body.rotation();
    if (!m_given || !SamePose(position, rotation, m_givenAtPosition, m_givenAtRotation)) {
        m_targetPosition = position;
        m_targetRotation = rotation;
        m_givenAtPosition = position;
        m_givenAtRotation = rotation;
        m_given = true;
        m_turned = false;
    }
    m_targetPosition += deltaPosition;
    // Exactly: turns of a fraction of a degree per step are still turns.
    if (deltaRotation.x != 0.0f || deltaRotation.y != 0.0f || deltaRotation.z != 0.0f) {
        m_targetRotation = Quaternion::Normalize(deltaRotation * m_targetRotation);
        m_turned = true;
    }
}

void RigidbodyRootMotion::DriveVelocity(physics::Rigidbody& body, const Vector3& deltaPosition,
                                        float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    Vector3 velocity = deltaPosition / deltaTime;
    // Under gravity the body falls and lands by itself; the clips' vertical motion would fight that.
    if (body.useGravity) {
        velocity.y = body.velocity().y;
    }
    body.SetVelocity(velocity);
}

}  // namespace engine::anim
