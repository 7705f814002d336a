#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorStateTransition.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {

// The states of one layer, its default state and the transitions that leave from any state.
class AnimatorStateMachine {
public:
    // Adds a state; the first one added becomes the default state.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<Motion> motion = nullptr);
    // Null when there is no state of that name.
    AnimatorState* FindState(const std::string& name) const;
    // -1 when there is no state of that name.
    int IndexOf(const std::string& name) const;
    int IndexOfHash(int32_t nameHash) const;

    AnimatorStateTransition& AddAnyStateTransition(const std::string& destination);

    template <class T, class... Args>
    T& AddStateMachineBehaviour(Args&&... args) {
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *behaviour;
        behaviours.push_back(std::move(behaviour));
        return added;
    }

    std::vector<std::unique_ptr<AnimatorState>> states;
    std::string defaultState;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
};

}  // namespace engine::anim
