#pragma once

#include <string>

namespace engine::anim {

// At `time` seconds into its clip, the named operation is called on the animator's object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

}  // namespace engine::anim
