#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Vector3.h"

namespace content {

// Every clip of the humanoid rig comes out of one generator: a motion of a limb on a side at a height,
// lasting a length, with the root moving at a constant velocity. A stride swings both legs in opposition
// with the arms against them; a strike throws one limb out at `height` and back; a pose holds the limbs
// bent by `height` (0 standing, 1 fully crouched).
enum class ClipLimb { Stride, Arm, Leg, BothArms, Pose };
enum class ClipSide { Left, Right, Both };

struct ClipSpec {
    std::string name;
    ClipLimb limb = ClipLimb::Pose;
    ClipSide side = ClipSide::Both;
    // Strikes: metres above the ground the blow lands at. Strides: how far the legs swing (0 to 1).
    // Poses: how deep the body crouches (0 to 1).
    float height = 0.0f;
    // Seconds.
    float length = 1.0f;
    // Metres per second in the body's axes; zero still carries root motion, so the body stands.
    engine::Vector3 rootVelocity;
    bool loop = true;
    // Without it the clip leaves the body to physics (air, falls).
    bool rootMotion = true;
};

std::shared_ptr<engine::anim::AnimationClip> GenerateClip(const ClipSpec& spec);

}  // namespace content
