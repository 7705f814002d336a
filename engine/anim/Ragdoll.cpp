#include "engine/anim/Ragdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine::anim {

void Ragdoll::SetRagdolled(bool ragdolled) {
    m_ragdolled = ragdolled;
    m_still.clear();
    if (Animator* posing = animator.Get()) {
        posing->SetEnabled(!ragdolled);
    }
    for (const Part& part : parts) {
        physics::Rigidbody* body = part.body.Get();
        if (body == nullptr) {
            continue;
        }
        body->isKinematic = !ragdolled;
        if (ragdolled) {
            body->WakeUp();
        } else {
            body->transform().SetLocalPosition(part.restPosition);
            body->transform().SetLocalRotation(part.restRotation);
        }
    }
}

bool Ragdoll::isAsleep() const {
    if (!m_ragdolled) {
        return false;
    }
    for (const Part& part : parts) {
        if (const physics::Rigidbody* body = part.body.Get(); body != nullptr && !body->IsSleeping()) {
            return false;
        }
    }
    return true;
}

void Ragdoll::FixedUpdate() {
    if (!m_ragdolled || parts.empty()) {
        return;
    }
    if (isAsleep()) {
        return;
    }
    if (m_still.size() != parts.size() || !PartsStayed()) {
        StartStillStretch();
        return;
    }
    // Woken where it slept, and not moved: what woke it was the group of bodies it touches, which
    // wakes as a whole while any one of them moves. It goes back to sleep at once, so that a heap of
    // bodies sleeps once every body in it has come to rest.
    if (m_rested) {
        Sleep();
        return;
    }
    m_stillFor += Time::deltaTime();
    if (m_stillFor >= kSettleTime) {
        Sleep();
        m_rested = true;
    }
}

bool Ragdoll::PartsStayed() const {
    constexpr float kDistance2 = kStillDistance * kStillDistance;
    for (size_t i = 0; i < parts.size(); ++i) {
        const physics::Rigidbody* body = parts[i].body.Get();
        if (body == nullptr) {
            continue;
        }
        const Transform& bone = body->transform();
        if (body->velocity().sqrMagnitude() > kStillSpeed * kStillSpeed ||
            (bone.position() - m_still[i].position).sqrMagnitude() > kDistance2 ||
            Quaternion::Angle(bone.rotation(), m_still[i].rotation) > kStillAngle) {
            return false;
        }
    }
    return true;
}

void Ragdoll::StartStillStretch() {
    m_still.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (const physics::Rigidbody* body = parts[i].body.Get()) {
            m_still[i] = {body->transform().position(), body->transform().rotation()};
        }
    }
    m_stillFor = 0.0f;
    m_rested = false;
}

void Ragdoll::Sleep() const {
    for (const Part& part : parts) {
        if (physics::Rigidbody* body = part.body.Get()) {
            body->Sleep();
        }
    }
}

}  // namespace engine::anim
