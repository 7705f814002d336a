#pragma once

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

// A clip a layer plays and its share of the layer's pose.
struct AnimatorClipInfo {
    // Owned by the animator's controller, which outlives the query.
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

}  // namespace engine::anim
