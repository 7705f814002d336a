/*
 * Builds a controller's lists of parameters and layers, finds parameters by name hash, gathers the
 * clips its states refer to and checks that the asset is consistent. Validate takes one layer at a
 * time: ValidateMachine descends through nested state machines, then states and transitions are
 * checked against the declared parameters. Names are resolved through IndexOfParameter, so a
 * parameter must be declared before Validate runs, though not before the states that mention it
 * are built. Faults end in Fail, which throws, so the first one found stops the check.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

// Duplicates are found by hash, so two different names that hash alike are refused too. The
// returned reference points into the vector and holds only until the next parameter is added.
AnimatorControllerParameter& AnimatorController::AddParameter(const std::string& parameterName,
                                                              AnimatorControllerParameterType type) {
    if (IndexOfParameter(StringToHash(parameterName)) >= 0) {
        Fail("the parameter \"" + parameterName + "\" is declared twice");
    }
    parameters.push_back(AnimatorControllerParameter{parameterName, type});
    return parameters.back();
}

// Names are not compared here, and the reference is good only until `layers` grows again.
AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& layerName) {
    layers.push_back(AnimatorControllerLayer{});
    layers.back().name = layerName;
    return layers.back();
}

// A linear search that hashes each declared name again on every call.
int AnimatorController::IndexOfParameter(int32_t nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].nameHash() == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// States without a motion add nothing. The result keeps the order in which clips are first met: A,
// B, A gives A, B.
std::vector<const AnimationClip*> AnimatorController::animationClips() const {
    std::vector<const AnimationClip*> clips;
    for (const AnimatorControllerLayer& layer : layers) {
        layer.stateMachine.ForEachState([&clips](const AnimatorState& state, const auto&) {
            if (state.motion) {
                state.motion->CollectAllClips(clips);
            }
        });
    }
    std::vector<const AnimationClip*> unique;
    for (const AnimationClip* clip : clips) {
        if (std::find(unique.begin(), unique.end(), clip) == unique.end()) {
            unique.push_back(clip);
        }
    }
    return unique;
}

// Never returns. Callers rely on that: AddParameter must not append after it, and
// ValidateTransition must not index with -1. The full stop is added here, so messages come without
// one.
void AnimatorController::Fail(const std::string& message) const {
    throw std::invalid_argument("Animator controller \"" + name + "\": " + message + ".");
}

void AnimatorController::Validate() const {
    for (const AnimatorControllerLayer& layer : layers) {
        ValidateMachine(layer, layer.stateMachine);
        std::vector<std::string> names;
        layer.stateMachine.ForEachState([&](const AnimatorState& state, const auto&) {
            names.push_back(state.name);
            // The name matters only while the multiplier is active; otherwise it may name nothing.
            if (state.speedParameterActive) {
                const int index = IndexOfParameter(StringToHash(state.speedParameter));
                if (index < 0 ||
                    parameters[static_cast<size_t>(index)].type != AnimatorControllerParameterType::Float) {
                    Fail("state \"" + state.name + "\" multiplies its speed by \"" + state.speedParameter +
                         "\", which is no float parameter");
                }
            }
            for (const AnimatorStateTransition& transition : state.transitions) {
                ValidateTransition(layer, state.name, transition);
            }
        });
        // Sorting brings equal names side by side for adjacent_find. The list starts afresh for
        // each layer, so two layers may share a state name.
        std::sort(names.begin(), names.end());
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice != names.end()) {
            Fail("layer \"" + layer.name + "\" has two states named \"" + *twice + "\"");
        }
        // These transitions hang on the machine and not on a state, so the walk over states does
        // not check them.
        for (const AnimatorStateTransition& transition : layer.stateMachine.anyStateTransitions) {
            ValidateTransition(layer, "Any State", transition);
        }
    }
}

// The default may name a state or a nested machine, and a machine with neither passes without one.
// The message names the layer even when the fault lies in a nested machine.
void AnimatorController::ValidateMachine(const AnimatorControllerLayer& layer,
                                         const AnimatorStateMachine& machine) const {
    const bool empty = machine.states.empty() && machine.stateMachines.empty();
    if (!empty && machine.FindState(machine.defaultState) == nullptr &&
        machine.FindStateMachine(machine.defaultState) == nullptr) {
        Fail("layer \"" + layer.name + "\" has no default state \"" + machine.defaultState + "\"");
    }
    for (const auto& child : machine.stateMachines) {
        ValidateMachine(layer, *child);
    }
}

void AnimatorController::ValidateTransition(const AnimatorControllerLayer& layer, const std::string& from,
                                            const AnimatorStateTransition& transition) const {
    // Destinations are looked up from the layer's root machine, whichever state the transition
    // leaves. An exit transition needs no destination.
    const AnimatorStateMachine& root = layer.stateMachine;
    if (!transition.isExit && root.FindState(transition.destinationState) == nullptr &&
        root.FindStateMachine(transition.destinationState) == nullptr) {
        Fail("the transition from \"" + from + "\" leads to the missing state \"" +
             transition.destinationState + "\"");
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const int index = IndexOfParameter(StringToHash(condition.parameter));
        if (index < 0) {
            Fail("a transition from \"" + from + "\" tests the missing parameter \"" + condition.parameter +
                 "\"");
        }
        const AnimatorControllerParameterType type = parameters[static_cast<size_t>(index)].type;
        const bool flag =
            condition.mode == AnimatorConditionMode::If || condition.mode == AnimatorConditionMode::IfNot;
        const bool flagType =
            type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
        const bool comparison =
            condition.mode == AnimatorConditionMode::Greater || condition.mode == AnimatorConditionMode::Less;
        // If and IfNot go only with bools and triggers, Greater and Less with floats and ints,
        // Equals and NotEqual with ints alone. Greater on a trigger fails because flag is false
        // and flagType true; Equals on a float fails in the last clause; Less on an int passes.
        if (flag != flagType || (comparison && type == AnimatorControllerParameterType::Bool) ||
            (!flag && !comparison && type == AnimatorControllerParameterType::Float)) {
            Fail("a transition from \"" + from + "\" tests \"" + condition.parameter +
                 "\" in a way its kind does not allow");
        }
    }
}

}  // namespace engine::anim
