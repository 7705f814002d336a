#include "engine/anim/AnimatorStateMachine.h"

#include <stdexcept>

namespace engine::anim {

AnimatorState& AnimatorStateMachine::AddState(const std::string& name, std::shared_ptr<Motion> motion) {
    if (FindState(name) != nullptr) {
        throw std::invalid_argument("A state named \"" + name + "\" already exists.");
    }
    states.push_back(std::make_unique<AnimatorState>(name));
    states.back()->motion = std::move(motion);
    if (defaultState.empty()) {
        defaultState = name;
    }
    return *states.back();
}

AnimatorState* AnimatorStateMachine::FindState(const std::string& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : states[static_cast<size_t>(index)].get();
}

int AnimatorStateMachine::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i]->name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorStateMachine::IndexOfHash(int32_t nameHash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i]->nameHash() == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

AnimatorStateTransition& AnimatorStateMachine::AddAnyStateTransition(const std::string& destination) {
    anyStateTransitions.push_back(AnimatorStateTransition{});
    anyStateTransitions.back().destinationState = destination;
    return anyStateTransitions.back();
}

}  // namespace engine::anim
