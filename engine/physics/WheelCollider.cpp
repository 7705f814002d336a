/*
 * Answers where a wheel is and what it touches, from the contact, spin and compression kept in its
 * fields. Poses are measured in the frame of the nearest active body on the wheel's object or
 * above it, or in the wheel's own transform without one. That body comes from a small cache,
 * refilled when the world's hierarchy or components version differs from the stored one, so these
 * const queries may write to it.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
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

void WheelCollider::FindBodiesAbove() const {
    BodiesAbove& above = m_bodiesAbove;
    const World& world = World::Instance();
    above.hierarchy = world.hierarchyVersion();
    above.components = world.componentsVersion();
    above.known = true;
    above.count = 0;
    above.overflow = false;
    for (const GameObject* object = &gameObject(); object != nullptr; object = object->parent()) {
        for (const auto& component : object->components()) {
            auto* body = detail::ComponentAs<Rigidbody>(component.get());
            if (body == nullptr) {
                continue;
            }
            // With kMost at 2, a third body sets overflow and ends the walk; AttachedBody then
            // ignores the two stored and asks attachedRigidbody.
            if (above.count == BodiesAbove::kMost) {
                above.overflow = true;
                return;
            }
            above.bodies[above.count++] = Ref<Rigidbody>(body);
        }
    }
}

Rigidbody* WheelCollider::AttachedBody() const {
    const World& world = World::Instance();
    const BodiesAbove& above = m_bodiesAbove;
    if (!above.known || above.hierarchy != world.hierarchyVersion() ||
        above.components != world.componentsVersion()) {
        FindBodiesAbove();
    }
    if (above.overflow) {
        return attachedRigidbody().Get();
    }
    for (size_t i = 0; i < above.count; ++i) {
        // A body destroyed since the search is not there for the plain search either.
        Rigidbody* body = above.bodies[i].Get();
        if (body != nullptr && body->isActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

const Transform& WheelCollider::Frame() const {
    const Rigidbody* body = AttachedBody();
    return body ? body->transform() : transform();
}

Vector3 WheelCollider::PositionIn(const Transform& frame) const {
    const float travel = std::max(suspensionDistance, 0.0f);
    // At full extension the wheel hangs the whole travel below its centre point, and compression
    // lifts it back: 0.3 of travel with 0.1 compressed puts it 0.2 down.
    return transform().TransformPoint(center) - frame.up() * (travel - m_compression);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& frame = Frame();
    position = PositionIn(frame);
    rotation = frame.rotation() * Quaternion::Euler(m_spinAngle, steerAngle, 0.0f);
}

Vector3 WheelCollider::GetWorldPosition() const { return PositionIn(Frame()); }

void WheelCollider::OnDisable() {
    Collider::OnDisable();
    // Clearing this makes GetGroundHit refuse the old m_hit, which stays stored, as does the spin
    // angle.
    m_grounded = false;
    m_rpm = 0.0f;
    m_compression = 0.0f;
}

}  // namespace engine::physics
