/*
 * Numbers the middle joints in the limb order of AvatarIKGoal.
 */
#pragma once

namespace engine::anim {

enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

}  // namespace engine::anim
