#pragma once

#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::anim {

// Turns the upper body and the head of a humanoid towards a point.
class LookAtIK {
public:
    struct Bones {
        Transform* spine = nullptr;
        Transform* chest = nullptr;
        Transform* neck = nullptr;
        Transform* head = nullptr;
    };
    struct Weights {
        float weight = 0.0f;
        float body = 0.0f;
        float head = 1.0f;
        // The rig has no eye bones; kept so that callers can pass it on.
        float eyes = 0.0f;
        // 0 turns freely, 1 not at all, 0.5 up to 90 degrees from the body's forward.
        float clamp = 0.5f;
    };

    // `bodyForward` is the direction the whole figure faces; the clamp is measured from it.
    static void Solve(const Bones& bones, const Vector3& target, const Weights& weights,
                      const Vector3& bodyForward);

private:
    static void TurnBone(Transform& bone, const Transform& head, const Vector3& target, float fraction,
                         float maximumAngle, const Vector3& bodyForward);
};

}  // namespace engine::anim
