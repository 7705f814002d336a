#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine::anim {

class Animator;
struct AnimatorStateInfo;

// Game logic attached to a state or a layer's state machine. One on a state machine hears the enter,
// update and exit of each of its states. The controller holds a prototype; every animator that runs
// the controller works with its own copy, so fields may hold per-body state.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // Entering starts on the first update of a state (and of a transition into it); exiting comes
    // when the state has faded out; updates come every animator step in between.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
    // A state machine is entered: the layer's own when the animator starts or is reset and after an
    // exit, a sub-machine when one of its states is entered from outside it. The behaviours of that
    // machine and of the states inside it hear it.
    virtual void OnStateMachineEnter(Animator& /*animator*/, int32_t /*stateMachinePathHash*/) {}

    virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;

protected:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = default;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = default;
};

// Gives a behaviour class its copy: `class Foo : public StateMachineBehaviourOf<Foo> { ... };`
template <class Derived>
class StateMachineBehaviourOf : public StateMachineBehaviour {
public:
    std::unique_ptr<StateMachineBehaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Adds the prototype of a behaviour to a state's or a state machine's list and returns it, so that its
// settings can be filled in.
template <class T, class... Args>
T& AddBehaviourPrototype(std::vector<std::unique_ptr<StateMachineBehaviour>>& behaviours, Args&&... args) {
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *behaviour;
    behaviours.push_back(std::move(behaviour));
    return added;
}

}  // namespace engine::anim
