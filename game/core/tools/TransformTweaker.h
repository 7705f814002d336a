#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game::Tools {

// An editing aid: copies position, rotation and scale from one hierarchy onto another, matching children
// by name.
class TransformTweaker : public engine::Behaviour {
    ENGINE_COMPONENT(TransformTweaker)

public:
    engine::Ref<engine::Transform> TargetTransform;
    engine::Ref<engine::Transform> ChangeableTransform;
    bool recursive = false;
    bool copyLocalValue = false;
    int32_t howDeep = 0;
    bool copyPosition = false;
    bool copyRotation = false;
    bool copyScale = false;
    bool tweak = false;
    // Counts over the whole walk: at most howDeep + 1 transforms have their children visited.
    int32_t counterDepth = 0;

    void Tweak();

private:
    void Copy(const engine::Transform& from, engine::Transform& to);
};

}  // namespace Game::Tools
