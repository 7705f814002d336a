/*
 * Hashes a state's name and appends transitions in place, returning references into the
 * transitions vector that hold only until the next one is added, since growth may move the
 * elements.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/anim/AnimatorHash.h"

namespace engine::anim {

int32_t AnimatorState::nameHash() const {
    return StringToHash(name);
}

AnimatorStateTransition& AnimatorState::AddTransition(const std::string& destination) {
    transitions.push_back(AnimatorStateTransition{});
    transitions.back().destinationState = destination;
    return transitions.back();
}

AnimatorStateTransition& AnimatorState::AddExitTransition() {
    transitions.push_back(AnimatorStateTransition{});
    transitions.back().isExit = true;
    return transitions.back();
}

}  // namespace engine::anim
