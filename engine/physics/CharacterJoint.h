#pragma once

#include "engine/physics/Joint.h"

namespace engine::physics {

// A limit in degrees.
struct SoftJointLimit {
    float limit = 0.0f;
};

// The ball joint of a ragdoll's limbs: a twist about `axis` between its two limits, and a swing of
// the limb within `swing1Limit` about `swingAxis` and `swing2Limit` about the third axis.
class CharacterJoint final : public Joint {
    ENGINE_COMPONENT(CharacterJoint)

public:
    CharacterJoint() = default;
    CharacterJoint(const CharacterJoint&) = default;

    Vector3 swingAxis = Vector3::up();
    SoftJointLimit lowTwistLimit{-20.0f};
    SoftJointLimit highTwistLimit{70.0f};
    SoftJointLimit swing1Limit{40.0f};
    SoftJointLimit swing2Limit{40.0f};
};

}  // namespace engine::physics
