#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/AnimatorHash.h"

namespace engine::anim {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

// A parameter that a controller declares, with the value an animator starts from.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    int32_t nameHash() const { return StringToHash(name); }
};

}  // namespace engine::anim
