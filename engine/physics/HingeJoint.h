#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/JointSpring.h"

namespace engine::physics {

// Degrees about the hinge's axis, from where the joint was made.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

// Drives the hinge towards `targetVelocity` (degrees per second) with at most `force` (newton-metres).
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;
};

// Lets the body turn about one axis only.
class HingeJoint final : public Joint {
    ENGINE_COMPONENT(HingeJoint)

public:
    HingeJoint() = default;
    HingeJoint(const HingeJoint&) = default;

    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;
    bool useSpring = false;
    JointSpring spring;

    // Degrees about the axis since the joint was made.
    float angle() const;
};

}  // namespace engine::physics
