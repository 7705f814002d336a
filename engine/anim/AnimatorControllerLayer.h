#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorStateMachine.h"

namespace engine::anim {

// Override replaces the pose of the layers below by the layer's weight; Additive adds its difference
// from the rest pose.
enum class AnimatorLayerBlendingMode { Override = 0, Additive = 1 };

struct AnimatorControllerLayer {
    std::string name;
    AnimatorStateMachine stateMachine;
    // The first layer always plays at full weight.
    float defaultWeight = 1.0f;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    // Whether the animator's behaviours get OnAnimatorIK for this layer.
    bool iKPass = true;
    // Names of the bones the layer may move; empty moves every bone its clips animate.
    std::vector<std::string> mask;
};

}  // namespace engine::anim
