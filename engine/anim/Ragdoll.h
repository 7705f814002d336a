#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine::physics {
class Rigidbody;
}

namespace engine::anim {

class Animator;

// The two states of a body whose bones carry rigid bodies (made by RagdollBuilder): animated, where
// the animator poses the bones and the kinematic bodies follow them, and ragdolled, where the animator
// is off and the dynamic bodies, held together by their joints, pose the bones.
class Ragdoll final : public Behaviour {
    ENGINE_COMPONENT(Ragdoll)

public:
    // A bone with a body, and its pose under its parent when the ragdoll was built.
    struct Part {
        Ref<physics::Rigidbody> body;
        Vector3 restPosition;
        Quaternion restRotation = Quaternion::identity();
    };

    Ragdoll() = default;
    Ragdoll(const Ragdoll&) = default;

    // Parents before children, as HumanoidRig::RagdollParts lists them.
    std::vector<Part> parts;
    // The animator that poses the bones while animated; may be null.
    Ref<Animator> animator;

    bool isRagdolled() const { return m_ragdolled; }
    // Going limp keeps the speeds the bones had, so a body thrown while running flies on. Coming back
    // puts the bones in their rest pose under the body for the animator to take over from.
    void SetRagdolled(bool ragdolled);

private:
    bool m_ragdolled = false;
};

}  // namespace engine::anim
