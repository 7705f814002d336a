#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::anim {

// A component on the animator's object that takes root motion in place of its transform: the
// physics module's rigid body implements it so that root motion moves the body and not only its pose.
class IRootMotionReceiver {
public:
    virtual ~IRootMotionReceiver() = default;
    // World-space change of this animator step, which lasted deltaTime seconds.
    virtual void ApplyRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation,
                                 float deltaTime) = 0;
};

}  // namespace engine::anim
