#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Vector3.h"

namespace content {

// Every clip of the humanoid rig comes out of one generator: a motion of a limb on a side at a height,
// lasting a length, with the root moving at a constant velocity. A stride swings both legs in opposition
// with the arms against them; a strike throws one limb out at `height` and back; a pose holds the limbs
// bent by `height` (0 standing, 1 fully crouched). A swim lies face-down at the surface with a crawl
// stroke and a flutter kick; a tread keeps the head up, sculling and pedalling. A climb hangs on a wall
// facing it and, with a root velocity, reaches up hand over hand and steps the legs in the direction of
// that velocity, as many strokes a cycle as the speed covers; without one it hangs still.
enum class ClipLimb { Stride, Arm, Leg, BothArms, Pose, Swim, Tread, Climb };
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
