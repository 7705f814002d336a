#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorStateTransition.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {

// The states of a layer, or of a group of them inside it (a sub-state machine), with its default
// state. State and sub-machine names are unique within a layer; a transition to a sub-machine enters
// its default state. The layer's own machine also holds the transitions that leave from any state.
class AnimatorStateMachine {
public:
    AnimatorStateMachine() = default;
    explicit AnimatorStateMachine(std::string name) : name(std::move(name)) {}

    // Adds a state; the first one added becomes the default state.
    AnimatorState& AddState(const std::string& stateName, std::shared_ptr<Motion> motion = nullptr);
    // Adds a sub-state machine; it becomes the default when no state is.
    AnimatorStateMachine& AddStateMachine(const std::string& machineName);
    // The state or sub-machine of that name here or in any sub-machine; null when there is none.
    AnimatorState* FindState(const std::string& stateName) const;
    const AnimatorStateMachine* FindStateMachine(const std::string& machineName) const;

    AnimatorStateTransition& AddAnyStateTransition(const std::string& destination);

    template <class T, class... Args>
    T& AddStateMachineBehaviour(Args&&... args) {
        return AddBehaviourPrototype<T>(behaviours, std::forward<Args>(args)...);
    }

    // Visits every state here and in the sub-machines, depth first, with the machines that hold it
    // from this one inwards.
    using StateVisitor =
        std::function<void(const AnimatorState&, const std::vector<const AnimatorStateMachine*>&)>;
    void ForEachState(const StateVisitor& visit) const;

    std::string name;
    std::vector<std::unique_ptr<AnimatorState>> states;
    std::vector<std::unique_ptr<AnimatorStateMachine>> stateMachines;
    // A state's or a sub-machine's name.
    std::string defaultState;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;

private:
    void ForEachState(const StateVisitor& visit, std::vector<const AnimatorStateMachine*>& chain) const;
};

}  // namespace engine::anim
