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
    if (body.isKinematic) {
        AdvanceTargets(body, deltaPosition, deltaRotation);
        body.MovePosition(m_targetPosition);
        body.MoveRotation(m_targetRotation);
        return;
    }
    AdvanceTargets(body, Vector3::zero(), deltaRotation);
    body.MoveRotation(m_targetRotation);
    DriveVelocity(body, deltaPosition, deltaTime);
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
    }
    m_targetPosition += deltaPosition;
    m_targetRotation = Quaternion::Normalize(deltaRotation * m_targetRotation);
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
