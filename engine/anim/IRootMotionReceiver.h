#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::anim {

// A component on the animator's object that takes root motion in place of its transform and of its
// rigid body (which the animator moves itself, as physics knows nothing of animation).
class IRootMotionReceiver {
public:
    virtual ~IRootMotionReceiver() = default;
    // World-space change of this animator step, which lasted deltaTime seconds.
    virtual void ApplyRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation,
                                 float deltaTime) = 0;
};

}  // namespace engine::anim
