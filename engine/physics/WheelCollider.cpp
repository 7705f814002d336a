#include "engine/physics/WheelCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

WheelCollider::WheelCollider() = default;

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!m_grounded) {
        return false;
    }
    hit = m_hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Ref<Rigidbody> body = attachedRigidbody();
    const Transform& frame = body ? body->transform() : transform();
    const float travel = std::max(suspensionDistance, 0.0f);
    position = transform().TransformPoint(center) - frame.up() * (travel - m_compression);
    rotation = frame.rotation() * Quaternion::Euler(m_spinAngle, steerAngle, 0.0f);
}

void WheelCollider::OnDisable() {
    Collider::OnDisable();
    m_grounded = false;
    m_rpm = 0.0f;
    m_compression = 0.0f;
}

}  // namespace engine::physics
