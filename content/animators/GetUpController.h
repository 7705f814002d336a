#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// Seconds of the two get-up animations.
inline constexpr float kGetUpFromBackLength = 2.0f;
inline constexpr float kGetUpFromChestLength = 1.6f;

// The controller a ragdoll runs while it gets up: from "Lying", the bool "GetUpFromBack" plays
// "GetUpFromBack" and "GetUpFromChest" plays "GetUpFromChest", each rising from the ground to the standing
// pose of the humanoid rig, and holds that pose.
std::shared_ptr<engine::anim::AnimatorController> GetUpController();

}  // namespace content
