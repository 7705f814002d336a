#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorControllerLayer.h"
#include "engine/anim/AnimatorControllerParameter.h"

namespace engine::anim {

class AnimationClip;
class AnimatorBindCache;

// The shared asset an animator runs: parameters and layers of state machines. Build it in code,
// then hand it to animators; it must not change while animators run it.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Animator Controller") : name(std::move(name)) {}
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    // What animators of this controller found when they bound their rigs, for the next of the same shape.
    mutable std::shared_ptr<AnimatorBindCache> bindCache;

    AnimatorControllerParameter& AddParameter(const std::string& parameterName,
                                              AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(const std::string& layerName);
    // Index of the parameter, or -1.
    int IndexOfParameter(int32_t nameHash) const;
    // Every clip the controller's states may play, each once.
    std::vector<const AnimationClip*> animationClips() const;

    // Throws std::invalid_argument naming the controller and the fault: a transition to a missing
    // state, a condition or speed on a missing parameter or of the wrong kind, a missing default state,
    // a state name used twice in a layer.
    void Validate() const;

private:
    void ValidateMachine(const AnimatorControllerLayer& layer, const AnimatorStateMachine& machine) const;
    void ValidateTransition(const AnimatorControllerLayer& layer, const std::string& from,
                            const AnimatorStateTransition& transition) const;
    void Fail(const std::string& message) const;
};

}  // namespace engine::anim
