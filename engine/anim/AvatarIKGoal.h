/*
 * Numbers the four limb ends from zero, feet before hands.
 */
#pragma once

namespace engine::anim {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

}  // namespace engine::anim
