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
//
// A ragdoll at rest sleeps as a whole. The physics library puts a group of joined bodies to sleep only
// once every one of them has been slow for two seconds at the same time, and limbs lying on the ground
// keep trembling at their joint limits long after the body has come to rest, so a lying body would be
// simulated on for many seconds. Here the ragdoll watches its own parts: once none has left a small
// box and angle of where it was for kSettleTime, every body goes to sleep. A hit, a push, an explosion
// or a moving body that touches any part wakes them all, as it wakes any group of joined bodies.
class Ragdoll final : public Behaviour {
    ENGINE_COMPONENT(Ragdoll)

public:
    // A bone with a body, and its pose under its parent when the ragdoll was built.
    struct Part {
        Ref<physics::Rigidbody> body;
        Vector3 restPosition;
        Quaternion restRotation = Quaternion::identity();
    };

    // How far a part may move (metres) and turn (degrees) and still count as at rest, and for how long
    // (seconds) every part must be at rest before the ragdoll sleeps. A part faster than kStillSpeed
    // (metres a second) is not at rest wherever it is: it was just set moving.
    static constexpr float kStillDistance = 0.02f;
    static constexpr float kStillAngle = 10.0f;
    static constexpr float kStillSpeed = 0.25f;
    static constexpr float kSettleTime = 0.5f;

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
    // Ragdolled, and every body asleep.
    bool isAsleep() const;

    void FixedUpdate() override;

private:
    struct StillPose {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
    };

    // Every part is where it was when the current stretch of rest began.
    bool PartsStayed() const;
    void StartStillStretch();
    void Sleep() const;

    bool m_ragdolled = false;
    // One pose for each part, in the order of `parts`, where the current stretch of rest began; empty
    // while none is being timed.
    std::vector<StillPose> m_still;
    float m_stillFor = 0.0f;
    // The stretch lasted long enough and the ragdoll was put to sleep.
    bool m_rested = false;
};

}  // namespace engine::anim
