#pragma once

#include <string>

namespace engine::anim {

// If / IfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

}  // namespace engine::anim
