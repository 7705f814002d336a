#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorStateTransition.h"
#include "engine/anim/Motion.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {

// A node of a layer's state machine: a motion played at a speed, its transitions and its behaviours.
class AnimatorState {
public:
    explicit AnimatorState(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string tag;
    std::shared_ptr<Motion> motion;
    // Playback speed; with a multiplier it is multiplied by that float parameter, whose negative
    // values play the motion backwards.
    float speed = 1.0f;
    bool speedParameterActive = false;
    std::string speedParameter;
    // Plays the motion with left and right exchanged.
    bool mirror = false;
    // Normalised time added to where the motion is sampled.
    float cycleOffset = 0.0f;
    std::vector<AnimatorStateTransition> transitions;

    int32_t nameHash() const;

    AnimatorStateTransition& AddTransition(const std::string& destination);
    AnimatorStateTransition& AddExitTransition();

    // Adds the prototype of a behaviour and returns it, so that its settings can be filled in.
    template <class T, class... Args>
    T& AddStateMachineBehaviour(Args&&... args) {
        return AddBehaviourPrototype<T>(behaviours, std::forward<Args>(args)...);
    }
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
};

}  // namespace engine::anim
