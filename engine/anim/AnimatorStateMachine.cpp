/*
 * Builds and searches a tree of states and sub-state machines. Each node is owned by its parent
 * through a unique_ptr, so the references that the Add methods return stay valid while more nodes
 * are added. The first name added to a machine becomes its default. State searches and visits take
 * a machine's own states before those of its sub-machines.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include <stdexcept>

namespace engine::anim {

AnimatorState& AnimatorStateMachine::AddState(const std::string& stateName, std::shared_ptr<Motion> motion) {
    // States and machines share their names, because a transition gives only a name and does not
    // say which kind it leads to.
    if (FindState(stateName) != nullptr || FindStateMachine(stateName) != nullptr) {
        throw std::invalid_argument("A state named \"" + stateName + "\" already exists.");
    }
    states.push_back(std::make_unique<AnimatorState>(stateName));
    states.back()->motion = std::move(motion);
    if (defaultState.empty()) {
        defaultState = stateName;
    }
    return *states.back();
}

AnimatorStateMachine& AnimatorStateMachine::AddStateMachine(const std::string& machineName) {
    if (FindState(machineName) != nullptr || FindStateMachine(machineName) != nullptr) {
        throw std::invalid_argument("A state named \"" + machineName + "\" already exists.");
    }
    stateMachines.push_back(std::make_unique<AnimatorStateMachine>(machineName));
    if (defaultState.empty()) {
        defaultState = machineName;
    }
    return *stateMachines.back();
}

AnimatorState* AnimatorStateMachine::FindState(const std::string& stateName) const {
    for (const auto& state : states) {
        if (state->name == stateName) {
            return state.get();
        }
    }
    for (const auto& machine : stateMachines) {
        if (AnimatorState* found = machine->FindState(stateName)) {
            return found;
        }
    }
    return nullptr;
}

const AnimatorStateMachine* AnimatorStateMachine::FindStateMachine(const std::string& machineName) const {
    for (const auto& machine : stateMachines) {
        if (machine->name == machineName) {
            return machine.get();
        }
        if (const AnimatorStateMachine* found = machine->FindStateMachine(machineName)) {
            return found;
        }
    }
    return nullptr;
}

AnimatorStateTransition& AnimatorStateMachine::AddAnyStateTransition(const std::string& destination) {
    anyStateTransitions.push_back(AnimatorStateTransition{});
    anyStateTransitions.back().destinationState = destination;
    return anyStateTransitions.back();
}

void AnimatorStateMachine::ForEachState(const StateVisitor& visit) const {
    std::vector<const AnimatorStateMachine*> chain;
    ForEachState(visit, chain);
}

void AnimatorStateMachine::ForEachState(const StateVisitor& visit,
                                        std::vector<const AnimatorStateMachine*>& chain) const {
    // The whole walk shares one chain, so a visitor that needs it after its call must copy it. A
    // state in B, itself inside A, is visited with the starting machine, A and B.
    chain.push_back(this);
    for (const auto& state : states) {
        visit(*state, chain);
    }
    for (const auto& machine : stateMachines) {
        machine->ForEachState(visit, chain);
    }
    chain.pop_back();
}

}  // namespace engine::anim
