#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::anim {

// Analytic solver for a limb of two bones (upper arm, forearm, hand; thigh, shin, foot).
class TwoBoneIK {
public:
    // Turns upper and middle so that end reaches towards target, blended by positionWeight; the limb
    // bends in the plane that holds the hint when hintWeight > 0. A target beyond reach stretches the
    // limb straight towards it.
    static void Solve(Transform& upper, Transform& middle, Transform& end, const Vector3& target,
                      float positionWeight, const Vector3& hint, float hintWeight);
    // Turns end towards rotation (world), blended by weight.
    static void SolveRotation(Transform& end, const Quaternion& rotation, float weight);
};

}  // namespace engine::anim
