#pragma once

#include <cstdint>
#include <string_view>

namespace engine::anim {

// What a layer plays now. normalizedTime counts whole cycles too: 2.25 is a quarter into the third
// cycle; backwards playback counts down.
struct AnimatorStateInfo {
    // Hash of "Layer.State", or "Layer.SubMachine.State" inside a sub-state machine.
    int32_t fullPathHash = 0;
    int32_t shortNameHash = 0;
    int32_t tagHash = 0;
    float normalizedTime = 0.0f;
    // Seconds of one cycle at speed 1.
    float length = 0.0f;
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    // By the state's name or its full path ("Base Layer.Grounded").
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

}  // namespace engine::anim
