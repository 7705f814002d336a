#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine::anim {

// Which transitions may cut into this one while it runs: those leaving its source, its destination,
// or both in the given order.
enum class TransitionInterruptionSource {
    None = 0,
    Source = 1,
    Destination = 2,
    SourceThenDestination = 3,
    DestinationThenSource = 4
};

// A move from a state (or from any state) to another, taken when every condition holds and, with an
// exit time, once the source state's normalised time reaches it.
struct AnimatorStateTransition {
    // Name of the destination state; ignored for an exit transition.
    std::string destinationState;
    // Leaves to the layer's default state, entering its state machine again.
    bool isExit = false;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source; below 1 on a looping state it is tested on every cycle.
    float exitTime = 1.0f;
    // Cross-fade length: seconds with a fixed duration, else a fraction of the source's length.
    float duration = 0.25f;
    bool hasFixedDuration = true;
    // Normalised time at which the destination starts.
    float offset = 0.0f;
    TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;
    // Any-state transitions only: whether it may restart the state that is already playing.
    bool canTransitionToSelf = true;
    // Unchecked transitions are never taken.
    bool mute = false;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold,
                                          std::string parameter) {
        conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
        return *this;
    }
};

}  // namespace engine::anim
