#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

// The starter clips of the humanoid rig, keyed on its bone names, with root motion at plausible
// speeds. Locomotion clips are two steps long; the jump, fall and land clips carry no root motion,
// since physics moves a body in the air.
struct HumanoidClips {
    static constexpr float kWalkSpeed = 1.5f;
    static constexpr float kRunSpeed = 4.0f;
    static constexpr float kSprintSpeed = 7.0f;
    static constexpr float kStrafeSpeed = 1.5f;
    static constexpr float kCrouchSpeed = 1.0f;

    std::shared_ptr<AnimationClip> idle;
    std::shared_ptr<AnimationClip> walk;
    std::shared_ptr<AnimationClip> run;
    std::shared_ptr<AnimationClip> sprint;
    std::shared_ptr<AnimationClip> strafeLeft;
    std::shared_ptr<AnimationClip> strafeRight;
    std::shared_ptr<AnimationClip> crouchIdle;
    std::shared_ptr<AnimationClip> crouchWalk;
    std::shared_ptr<AnimationClip> jumpUp;
    std::shared_ptr<AnimationClip> fall;
    std::shared_ptr<AnimationClip> land;

    static HumanoidClips Create();
};

}  // namespace engine::anim
