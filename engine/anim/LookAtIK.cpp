#include "engine/anim/LookAtIK.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace engine::anim {

void LookAtIK::Solve(const Bones& bones, const Vector3& target, const Weights& weights,
                     const Vector3& bodyForward) {
    const float weight = Mathf::Clamp01(weights.weight);
    if (weight <= 0.0f || bones.head == nullptr) {
        return;
    }
    const float maximumAngle = 180.0f * (1.0f - Mathf::Clamp01(weights.clamp));
    const float body = Mathf::Clamp01(weights.body) * weight;
    const float head = Mathf::Clamp01(weights.head) * weight;
    // Each bone takes its share of what is left to turn, from the hips up; the head takes the rest.
    const struct {
        Transform* bone;
        float fraction;
    } chain[] = {{bones.spine, body * 0.5f},
                 {bones.chest, body * 0.5f},
                 {bones.neck, head * 0.5f},
                 {bones.head, head}};
    for (const auto& link : chain) {
        if (link.bone != nullptr && link.fraction > 0.0f) {
            TurnBone(*link.bone, *bones.head, target, link.fraction, maximumAngle, bodyForward);
        }
    }
}

void LookAtIK::TurnBone(Transform& bone, const Transform& head, const Vector3& target, float fraction,
                        float maximumAngle, const Vector3& bodyForward) {
    const Vector3 wanted = (target - head.position()).normalized();
    if (wanted.sqrMagnitude() <= 0.0f) {
        return;
    }
    // Keep the look within the clamp's cone about the body's forward.
    Vector3 allowed = wanted;
    const float fromBody = Vector3::Angle(bodyForward, wanted);
    if (fromBody > maximumAngle && bodyForward.sqrMagnitude() > 0.0f) {
        allowed = Vector3::Slerp(bodyForward.normalized(), wanted, maximumAngle / fromBody).normalized();
    }
    const Quaternion turn = Quaternion::FromToRotation(head.forward(), allowed);
    const Quaternion share = Quaternion::Slerp(Quaternion::identity(), turn, Mathf::Clamp01(fraction));
    bone.SetRotation((share * bone.rotation()).normalized());
}

}  // namespace engine::anim
