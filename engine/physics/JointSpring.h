#pragma once

namespace engine::physics {

// A spring with a damper that pulls towards a target position: degrees for a hinge; for a wheel's
// suspension 0 is fully extended and 1 fully compressed.
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

}  // namespace engine::physics
