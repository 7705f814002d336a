// The layers' state machines: entering and leaving states, transitions resolved to indices when a layer
// is bound and tried each step, clip events, and direct control (Play, CrossFade).

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

namespace engine::anim {
namespace {
// A state without clips runs as if its cycle took one second, so its normalised time still
// advances and its exit times can still be reached.
constexpr float kEmptyStateLength = 1.0f;
constexpr float kTimeTolerance = 1e-5f;
}  // namespace

// Resolves the layer's transitions from names to state and parameter indices. The layer's states
// and machines must be filled in already, and defaultState comes first because Bind uses it for
// exit transitions. The bound entries point to the controller's own transitions, which must stay
// in place as long as they are used.
void Animator::BindTransitions(size_t layerIndex) {
    Layer& layer = m_layers[layerIndex];
    layer.defaultState = EntryState(layerIndex, LayerAsset(layerIndex).stateMachine.defaultState);
    for (StateEntry& entry : layer.states) {
        entry.transitions.clear();
        entry.transitions.reserve(entry.state->transitions.size());
        for (const AnimatorStateTransition& transition : entry.state->transitions) {
            entry.transitions.push_back(Bind(layerIndex, transition));
        }
        CollectParameters(entry.transitions, entry.transitionCache);
        MarkConditionParameters(entry.transitionCache);
    }
    layer.anyState.clear();
    for (const AnimatorStateTransition& transition : LayerAsset(layerIndex).stateMachine.anyStateTransitions) {
        layer.anyState.push_back(Bind(layerIndex, transition));
    }
    CollectParameters(layer.anyState, layer.anyStateCache);
    MarkConditionParameters(layer.anyStateCache);
}

// Marks the parameters that conditions read, on which the quick test in CacheHolds relies. The
// indices need no check here, because CollectParameters has left out the negative ones.
void Animator::MarkConditionParameters(const TransitionCache& cache) {
    for (const int index : cache.parameters) {
        const auto i = static_cast<size_t>(index);
        m_conditionParameters[i] = true;
        m_parameters[i].readByConditions = true;
    }
}

// Resolves one transition. One that leads nowhere is still kept, with a negative destination that
// Eligible refuses, so the bound list matches the controller's list entry by entry.
Animator::BoundTransition Animator::Bind(size_t layerIndex, const AnimatorStateTransition& transition) const {
    BoundTransition bound;
    bound.transition = &transition;
    bound.destination =
        transition.isExit ? m_layers[layerIndex].defaultState : EntryState(layerIndex, transition.destinationState);
    if (bound.destination < 0) {
        // The controller's check refuses missing states; a chain of sub-machine defaults that leads
        // back to where it began still lands nowhere.
        Log::Warning("Animator on '" + gameObject().Path() + "': the transition to '" +
                     (transition.isExit ? std::string("the exit") : transition.destinationState) +
                     "' in layer '" + LayerAsset(layerIndex).name + "' leads to no state; it is never taken.");
    }
    bound.parameters.reserve(transition.conditions.size());
    for (const AnimatorCondition& condition : transition.conditions) {
        // An unknown parameter keeps its place as a negative index, so that parameters[i] always
        // belongs to conditions[i].
        bound.parameters.push_back(m_parameterIndex.Find(StringToHash(condition.parameter)));
    }
    return bound;
}

// Turns a state's or sub-machine's name into the index of the state to enter, or -1. With two
// machines in layer.machines there are three passes, enough for a name that leads to A, from there
// to B and from there to a state.
int Animator::EntryState(size_t layerIndex, const std::string& destination) const {
    const Layer& layer = m_layers[layerIndex];
    const std::string* name = &destination;
    // A sub-machine leads to its default, which may be a sub-machine again; the bound stops a chain of
    // defaults that leads back to where it began.
    for (size_t depth = 0; depth <= layer.machines.size(); ++depth) {
        // The states' name hashes are compared first: only an equal one can be the same name.
        const int32_t hash = StringToHash(*name);
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].shortNameHash == hash && layer.states[i].state->name == *name) {
                return static_cast<int>(i);
            }
        }
        const AnimatorStateMachine* machine = LayerAsset(layerIndex).stateMachine.FindStateMachine(*name);
        if (machine == nullptr) {
            return -1;
        }
        name = &machine->defaultState;
    }
    return -1;
}


// Calls the behaviours of the machines that hold the state, in the order of entry.machines, and
// then the state's own. The state must be a valid index.
template <class F>
void Animator::ForEachStateBehaviour(size_t layerIndex, int state, F&& call) {
    const Layer& layer = m_layers[layerIndex];
    const StateEntry& entry = layer.states[static_cast<size_t>(state)];
    for (const int machine : entry.machines) {
        for (const auto& behaviour : layer.machineBehaviours[static_cast<size_t>(machine)]) {
            call(*behaviour);
        }
    }
    for (const auto& behaviour : entry.behaviours) {
        call(*behaviour);
    }
}

// Runs one step of a layer: enters what has not been entered, advances the times and fires clip
// events, finishes or starts transitions, and reports the update last. A state entered by a
// transition in this step therefore gets OnStateUpdate in the same step, after its OnStateEnter.
void Animator::StepLayer(size_t layerIndex, float deltaTime) {
    Layer& layer = m_layers[layerIndex];
    if (layer.states.empty()) {
        return;
    }
    if (!layer.machineEntered) {
        // Set before the call, so that a handler which calls Play or CrossFade does not enter the
        // machines a second time.
        layer.machineEntered = true;
        EnterMachines(layerIndex, -1, layer.current.state);
    }
    if (!layer.current.active()) {
        return;
    }
    // The state and time are passed by value, because EnterState resets the playback they are read
    // from.
    if (!layer.current.entered) {
        EnterState(layerIndex, layer.current, layer.current.state, layer.current.normalizedTime);
    }

    AdvancePlayback(EntryOf(layerIndex, layer.current), layer.current, deltaTime);
    FireEvents(layer.current, *StateOf(layerIndex, layer.current));
    // Looked at only after the current state's events, since one of their receivers may have
    // started or dropped a transition.
    if (layer.next.active()) {
        AdvancePlayback(EntryOf(layerIndex, layer.next), layer.next, deltaTime);
        FireEvents(layer.next, *StateOf(layerIndex, layer.next));
        // Counts the size of the step, so a cross-fade also comes to its end while time runs
        // backwards.
        layer.transitionElapsed += Mathf::Abs(deltaTime);
        // Steps that add up to the duration may fall short of it by a rounding error.
        if (layer.transitionElapsed + kTimeTolerance >= layer.transitionDuration) {
            FinishTransition(layerIndex);
        }
    }
    // Runs after a finished transition too, so the state that has just become current can be left
    // again in the same step.
    TryTransitions(layerIndex);

    for (Playback* playback : {&layer.current, &layer.next}) {
        if (!playback->active() || !playback->entered || !EntryOf(layerIndex, *playback).heard) {
            continue;
        }
        // Made before the first behaviour hears of the step, and only for a state that has one.
        std::optional<AnimatorStateInfo> info;
        ForEachStateBehaviour(layerIndex, playback->state, [&](StateMachineBehaviour& behaviour) {
            // Filled once, so all behaviours of the state see the same info even if an earlier one
            // starts another state.
            if (!info) {
                info = MakeInfo(layerIndex, *playback);
            }
            World::SafeCall(*this, "OnStateUpdate",
                            [&] { behaviour.OnStateUpdate(*this, *info, static_cast<int>(layerIndex)); });
        });
    }
}

// Compares the parameter values that the motion read last time with the present ones, bit by bit.
// A motion that read none holds at once, since the list is empty.
bool Animator::ClipInputsHold(const Playback& playback) const {
    for (const auto& [index, bits] : playback.clipInputs) {
        if (std::bit_cast<uint32_t>(ParameterValue(m_parameters[static_cast<size_t>(index)])) != bits) {
            return false;
        }
    }
    return true;
}

// Collects the state's clips with their weights brought to a sum of 1, and derives the length of
// one cycle from them. With the caches on, the last result stays while each parameter the motion
// read has the same value.
void Animator::RefreshClips(const AnimatorState& state, Playback& playback) const {
    // A motion weighs its clips by the parameters it reads and nothing else.
    if (m_stepCaches && playback.clipsKnown && ClipInputsHold(playback)) {
        return;
    }
    playback.clips.clear();
    playback.clipInputs.clear();
    if (state.motion) {
        std::vector<std::pair<int, uint32_t>>& inputs = playback.clipInputs;
        state.motion->CollectClips(
            [this, &inputs](int32_t id) {
                const int found = m_parameterIndex.Find(id);
                // A parameter the controller does not have reads as 0 and is not recorded, as
                // there is no value of it to compare later.
                if (found < 0) {
                    return 0.0f;
                }
                const float value = ParameterValue(m_parameters[static_cast<size_t>(found)]);
                // Recorded as the motion asks for it, so the list holds exactly the values this
                // result was made from.
                inputs.emplace_back(found, std::bit_cast<uint32_t>(value));
                return value;
            },
            1.0f, state.mirror, playback.clips);
    }
    // Raw weights of 1 and 3 become 0.25 and 0.75; with clips of 1 s and 2 s the cycle then lasts
    // 0.25 + 1.5 = 1.75 s.
    float total = 0.0f;
    for (const WeightedClip& clip : playback.clips) {
        total += clip.weight;
    }
    float length = 0.0f;
    for (WeightedClip& clip : playback.clips) {
        clip.weight /= total;
        length += clip.weight * clip.clip->length();
    }
    playback.length = playback.clips.empty() ? kEmptyStateLength : length;
    playback.clipsKnown = true;
}

// The clips are refreshed first, because a changed blend changes the length that the step is
// divided by. A step of 0.1 s at speed 2 over a cycle of 0.5 s adds 0.4. The previous time is kept
// because clip events, root motion and exit times work on the span between the two.
void Animator::AdvancePlayback(const StateEntry& entry, Playback& playback, float deltaTime) const {
    RefreshClips(*entry.state, playback);
    playback.previousNormalizedTime = playback.normalizedTime;
    playback.normalizedTime += deltaTime * StateSpeed(entry) / playback.length;
}

float Animator::SpeedMultiplier(const StateEntry& entry) const {
    if (!entry.state->speedParameterActive) {
        return 1.0f;
    }
    // A multiplier that is switched on but names no known parameter gives 0, so the state stands
    // still.
    if (entry.speedParameter < 0) {
        return 0.0f;
    }
    const Parameter& parameter = m_parameters[static_cast<size_t>(entry.speedParameter)];
    // An Int parameter is converted; for the other types floatValue is read as it is.
    return parameter.type == AnimatorControllerParameterType::Int ? static_cast<float>(parameter.intValue)
                                                                  : parameter.floatValue;
}

float Animator::StateSpeed(const StateEntry& entry) const {
    return entry.state->speed * SpeedMultiplier(entry);
}

const AnimatorState* Animator::StateOf(size_t layerIndex, const Playback& playback) const {
    return EntryOf(layerIndex, playback).state;
}

// The index is used without a check, so the playback must be active.
const Animator::StateEntry& Animator::EntryOf(size_t layerIndex, const Playback& playback) const {
    return m_layers[layerIndex].states[static_cast<size_t>(playback.state)];
}

// Reports the entry of each machine that holds the new state but did not hold the old one. Going
// from a state in A to one in B, a sub-machine of A, enters only B. With -1 as the old state, all
// machines around the new one are entered.
void Animator::EnterMachines(size_t layerIndex, int from, int to) {
    if (to < 0) {
        return;
    }
    const Layer& layer = m_layers[layerIndex];
    const std::vector<int>& inside = layer.states[static_cast<size_t>(to)].machines;
    const std::vector<int>* left = from >= 0 ? &layer.states[static_cast<size_t>(from)].machines : nullptr;
    const auto holds = [](const std::vector<int>& chain, int machine) {
        return std::find(chain.begin(), chain.end(), machine) != chain.end();
    };
    for (const int machine : inside) {
        if (left != nullptr && holds(*left, machine)) {
            continue;
        }
        const int32_t pathHash = layer.machinePathHashes[static_cast<size_t>(machine)];
        const auto enter = [&](StateMachineBehaviour& behaviour) {
            World::SafeCall(*this, "OnStateMachineEnter",
                            [&] { behaviour.OnStateMachineEnter(*this, pathHash); });
        };
        for (const auto& behaviour : layer.machineBehaviours[static_cast<size_t>(machine)]) {
            enter(*behaviour);
        }
        // The behaviours of all states inside the machine hear of it as well, not only those of
        // the state about to be entered.
        for (const StateEntry& entry : layer.states) {
            if (holds(entry.machines, machine)) {
                for (const auto& behaviour : entry.behaviours) {
                    enter(*behaviour);
                }
            }
        }
    }
}

void Animator::EnterState(size_t layerIndex, Playback& playback, int state, float normalizedTime) {
    // A fresh playback also drops the clips and recorded inputs of the state before, which must
    // not be taken for those of the new one.
    playback = Playback{};
    playback.state = state;
    const AnimatorState& entered = *StateOf(layerIndex, playback);
    RefreshClips(entered, playback);
    // A clip played backwards from its start would only hold its first frame: it starts at its end.
    const bool looping = entered.motion && entered.motion->isLooping();
    // Only a start at exactly 0 is moved to the end; another time given by the caller is kept.
    if (normalizedTime == 0.0f && !looping && StateSpeed(EntryOf(layerIndex, playback)) < 0.0f) {
        normalizedTime = 1.0f;
    }
    playback.normalizedTime = normalizedTime;
    // With both times equal, the new state adds no root movement and fires no events until it is
    // first advanced.
    playback.previousNormalizedTime = normalizedTime;
    // Set before the behaviours are told, so that a Play from inside OnStateEnter finds an entered
    // state and exits it properly.
    playback.entered = true;
    const AnimatorStateInfo info = MakeInfo(layerIndex, playback);
    ForEachStateBehaviour(layerIndex, state, [&](StateMachineBehaviour& behaviour) {
        World::SafeCall(*this, "OnStateEnter",
                        [&] { behaviour.OnStateEnter(*this, info, static_cast<int>(layerIndex)); });
    });
}

// Tells a state's behaviours that it ends. A playback that is empty or was not entered is passed
// over, so callers may hand in layer.next without looking at it first.
void Animator::ExitState(size_t layerIndex, Playback& playback) {
    if (!playback.active() || !playback.entered) {
        return;
    }
    // Cleared before the calls, so that a handler which calls Play does not make the same state
    // exit again.
    playback.entered = false;
    const AnimatorStateInfo info = MakeInfo(layerIndex, playback);
    ForEachStateBehaviour(layerIndex, playback.state, [&](StateMachineBehaviour& behaviour) {
        World::SafeCall(*this, "OnStateExit",
                        [&] { behaviour.OnStateExit(*this, info, static_cast<int>(layerIndex)); });
    });
}


// ---------------------------------------------------------------------------------------------------
// Transitions

bool Animator::TryTransitions(size_t layerIndex) {
    // Starts at most one transition. With none running, those from any state go before the current
    // state's own. While one runs, its interruption source decides which lists are tried. The
    // current playback must be active, because its index is used at once.
    Layer& layer = m_layers[layerIndex];
    StateEntry& currentEntry = layer.states[static_cast<size_t>(layer.current.state)];
    const auto fromCurrent = [&] {
        return TryList(layerIndex, currentEntry.transitions, currentEntry.transitionCache, layer.current, false);
    };
    if (!layer.next.active()) {
        return TryList(layerIndex, layer.anyState, layer.anyStateCache, layer.current, true) || fromCurrent();
    }
    // A cross-fade started by CrossFade has no transition behind it, so it counts as None and is
    // not interrupted from here.
    const TransitionInterruptionSource source =
        layer.transition ? layer.transition->interruptionSource : TransitionInterruptionSource::None;
    if (source == TransitionInterruptionSource::None) {
        return false;
    }
    // The state being entered is the source here, so canTransitionToSelf is judged against that
    // state and not the one being left.
    if (TryList(layerIndex, layer.anyState, layer.anyStateCache, layer.next, true)) {
        return true;
    }
    StateEntry& nextEntry = layer.states[static_cast<size_t>(layer.next.state)];
    const auto fromNext = [&] {
        return TryList(layerIndex, nextEntry.transitions, nextEntry.transitionCache, layer.next, false);
    };
    switch (source) {
        case TransitionInterruptionSource::Source:
            return fromCurrent();
        case TransitionInterruptionSource::Destination:
            return fromNext();
        case TransitionInterruptionSource::SourceThenDestination:
            return fromCurrent() || fromNext();
        case TransitionInterruptionSource::DestinationThenSource:
            return fromNext() || fromCurrent();
        case TransitionInterruptionSource::None:
            break;
    }
    return false;
}

// Tests everything about a transition except its exit time, which TryList checks separately. The
// running transition is refused so that it cannot interrupt itself.
bool Animator::Eligible(const BoundTransition& bound, const Playback& source,
                        const AnimatorStateTransition* running, bool anyState) const {
    const AnimatorStateTransition& transition = *bound.transition;
    if (transition.mute || bound.destination < 0 || &transition == running) {
        return false;
    }
    if (anyState && !transition.canTransitionToSelf && bound.destination == source.state) {
        return false;
    }
    return ConditionsHold(bound);
}

// Lists each parameter once, even if several conditions read it, and leaves out those that were
// not found. The cache is replaced as a whole, so nothing from an earlier binding stays in it.
void Animator::CollectParameters(const std::vector<BoundTransition>& transitions, TransitionCache& cache) {
    cache = TransitionCache{};
    for (const BoundTransition& bound : transitions) {
        for (const int index : bound.parameters) {
            if (index >= 0 && std::find(cache.parameters.begin(), cache.parameters.end(), index) ==
                                  cache.parameters.end()) {
                cache.parameters.push_back(index);
            }
        }
    }
}

// Compares all three value fields whatever the parameter's type. Floats are compared by their
// bits, so a NaN equals itself.
bool Animator::SameValue(const Parameter& a, const Parameter& b) {
    return std::bit_cast<uint32_t>(a.floatValue) == std::bit_cast<uint32_t>(b.floatValue) &&
           a.intValue == b.intValue && a.boolValue == b.boolValue;
}

// Tells whether the cached candidates are still the transitions that Eligible would accept. The
// stamp is the parameter clock at the last check that held, or at the last fill.
bool Animator::CacheHolds(TransitionCache& cache, const Playback& source,
                          const AnimatorStateTransition* running) const {
    // Eligible depends on the source state and the running transition as well, so a change of
    // either one makes the list useless.
    if (!cache.valid || cache.source != source.state || cache.running != running) {
        return false;
    }
    // No value that conditions read changed since the list was last checked: neither did any of its own.
    if (m_conditionClock <= cache.stamp) {
        cache.stamp = m_parameterClock;
        return true;
    }
    // A newer write alone is not a change: a parameter that went from 1 to 2 and back to 1 since
    // the stamp still equals its kept value, and the cache holds.
    for (size_t i = 0; i < cache.parameters.size(); ++i) {
        const Parameter& parameter = m_parameters[static_cast<size_t>(cache.parameters[i])];
        if (parameter.changed > cache.stamp && !SameValue(parameter, cache.values[i])) {
            return false;
        }
    }
    // Every value is as it was: the next step need not compare them again unless one is written.
    cache.stamp = m_parameterClock;
    return true;
}

// Keeps the indices in the order of the list, so the first transition that fits is the same one as
// without the cache.
void Animator::FillCache(const std::vector<BoundTransition>& transitions, TransitionCache& cache,
                         const Playback& source, const AnimatorStateTransition* running, bool anyState) const {
    cache.candidates.clear();
    for (size_t i = 0; i < transitions.size(); ++i) {
        if (Eligible(transitions[i], source, running, anyState)) {
            cache.candidates.push_back(static_cast<uint32_t>(i));
        }
    }
    // Kept in step with cache.parameters, so that values[i] is what parameters[i] held when the
    // candidates were chosen.
    cache.values.clear();
    for (const int index : cache.parameters) {
        cache.values.push_back(m_parameters[static_cast<size_t>(index)]);
    }
    cache.valid = true;
    cache.stamp = m_parameterClock;
    cache.source = source.state;
    cache.running = running;
}

// Takes the first transition in the list that is eligible and whose exit time, if it has one, is
// reached. The list's order is therefore its precedence.
bool Animator::TryList(size_t layerIndex, const std::vector<BoundTransition>& transitions, TransitionCache& cache,
                       const Playback& source, bool anyState) {
    const AnimatorStateTransition* running = m_layers[layerIndex].transition;
    const AnimatorState& sourceState = *StateOf(layerIndex, source);
    // Stands for not asked yet; the motion is asked at most once per call, and only if a
    // transition with an exit time comes up.
    int looping = -1;
    const auto take = [&](const BoundTransition& bound) {
        const AnimatorStateTransition& transition = *bound.transition;
        if (transition.hasExitTime) {
            if (looping < 0) {
                looping = sourceState.motion && sourceState.motion->isLooping() ? 1 : 0;
            }
            if (!ExitTimeReached(transition, source, looping == 1)) {
                return false;
            }
        }
        // Triggers are used up only by a transition that is taken, so one that waits for its exit
        // time leaves them set. It happens before the start, because a handler called there may
        // set the same trigger anew.
        ConsumeTriggers(bound);
        StartTransition(layerIndex, bound, source);
        // Ends the caller's loop at once, which is needed because the source may by now be a
        // playback that was emptied or replaced.
        return true;
    };
    if (!m_stepCaches) {
        for (const BoundTransition& bound : transitions) {
            if (Eligible(bound, source, running, anyState) && take(bound)) {
                return true;
            }
        }
        return false;
    }
    // Only the exit times move with time alone; the rest is tested again once a parameter it reads
    // changed, the source is another state or another transition runs.
    if (!CacheHolds(cache, source, running)) {
        FillCache(transitions, cache, source, running, anyState);
    }
    for (const uint32_t index : cache.candidates) {
        if (take(transitions[index])) {
            return true;
        }
    }
    return false;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& transition, const Playback& source,
                               bool looping) const {
    const float exitTime = transition.exitTime;
    // With an exit time of 0.75, a step from 1.7 to 1.8 goes from floor(0.95) = 0 to floor(1.05) =
    // 1 and counts as reached. The next step from 1.8 to 1.9 stays at 1 and does not.
    if (looping && exitTime < 1.0f) {
        // Crossed on this step, in whichever cycle it is.
        return std::floor(source.normalizedTime - exitTime) >
               std::floor(source.previousNormalizedTime - exitTime);
    }
    // Once passed, this time stays reached while playback runs forwards, so a condition that comes
    // true later can still let the transition go.
    return source.normalizedTime >= exitTime;
}


// Starts a transition whose conditions have been met, after clearing away one that is still
// running. The source must be the layer's own current or next playback, because its address is
// compared below.
void Animator::StartTransition(size_t layerIndex, const BoundTransition& bound, const Playback& source) {
    const AnimatorStateTransition& transition = *bound.transition;
    Layer& layer = m_layers[layerIndex];
    // Read first, since the source may be layer.next, which is moved from and emptied below.
    const float sourceLength = source.length;
    if (layer.next.active()) {
        // An interruption: the state whose transition fired stays current (its pose replaced by what
        // the layer showed); the other one ends now.
        FreezePose(layerIndex);
        // While A fades to B, a transition that leaves B makes B current and ends A, and one that
        // leaves A ends B. An interruption from any state is given layer.next as its source and so
        // also keeps B.
        if (&source == &layer.next) {
            ExitState(layerIndex, layer.current);
            layer.current = std::move(layer.next);
        } else {
            ExitState(layerIndex, layer.next);
        }
        // Needed after the move as well, because moving a playback copies plain members such as
        // the state index and does not clear them.
        layer.next = Playback{};
        layer.transition = nullptr;
    }
    // A duration of 0.25 is 0.25 s when fixed; otherwise it is a quarter of the source's cycle,
    // 0.5 s for a cycle of 2 s.
    const float duration =
        transition.hasFixedDuration ? transition.duration : transition.duration * sourceLength;
    if (transition.isExit) {
        // Leaving through the exit enters the layer's machine afresh.
        EnterMachines(layerIndex, -1, bound.destination);
        StartTransitionTo(layerIndex, bound.destination, duration, transition.offset, &transition);
        return;
    }
    const int destination = bound.destination;
    // The machines are entered before the destination itself, so their behaviours hear of it
    // before its OnStateEnter.
    EnterMachines(layerIndex, layer.current.state, destination);
    StartTransitionTo(layerIndex, destination, duration, transition.offset, &transition);
}

// Begins the move to a state for both bound transitions and CrossFade. The callers have already
// emptied layer.next.
void Animator::StartTransitionTo(size_t layerIndex, int state, float duration, float offset,
                                 const AnimatorStateTransition* transition) {
    Layer& layer = m_layers[layerIndex];
    // Without a duration the change is a cut: the old state exits before the new one enters in its
    // place, and no frozen pose may remain to be blended in.
    if (duration <= 0.0f) {
        ExitState(layerIndex, layer.current);
        EnterState(layerIndex, layer.current, state, offset);
        layer.transition = nullptr;
        layer.hasFrozen = false;
        return;
    }
    // A frozen pose is left alone, because the caller may just have made it to fade from. These
    // fields are set before EnterState, so that a handler which calls Play there has the last
    // word.
    layer.transition = transition;
    layer.transitionElapsed = 0.0f;
    layer.transitionDuration = duration;
    EnterState(layerIndex, layer.next, state, offset);
}

// The destination moves into the current place with its time and clips and is not entered again;
// only the old state hears of its exit.
void Animator::FinishTransition(size_t layerIndex) {
    Layer& layer = m_layers[layerIndex];
    ExitState(layerIndex, layer.current);
    layer.current = std::move(layer.next);
    layer.next = Playback{};
    layer.transition = nullptr;
    layer.hasFrozen = false;
}


// ---------------------------------------------------------------------------------------------------
// Clip events

void Animator::FireEvents(const Playback& playback, const AnimatorState& state) {
    // The clip with the largest share fires, so a blend of two walk cycles does not step twice.
    const WeightedClip* dominant = nullptr;
    // On equal weights the earlier clip stays ahead, so a blend of 0.5 and 0.5 fires the events of
    // its first clip.
    for (const WeightedClip& clip : playback.clips) {
        if (dominant == nullptr || clip.weight > dominant->weight) {
            dominant = &clip;
        }
    }
    if (dominant == nullptr || dominant->clip->events().empty()) {
        return;
    }
    const float length = dominant->clip->length();
    // The same times as those at which the pose is sampled, cycle offset included, so events fall
    // where the animation shows them.
    const float from = (playback.previousNormalizedTime + state.cycleOffset) * length;
    const float to = (playback.normalizedTime + state.cycleOffset) * length;
    // Collected first: a receiver may change the state being played.
    std::vector<std::string>& due = m_dueEvents;
    due.clear();
    dominant->clip->ForEachEventBetween(
        from, to, [&due](const AnimationEvent& event) { due.push_back(event.functionName); });
    for (const std::string& functionName : due) {
        CallClipEvent(functionName);
    }
}

// Calls the operation on each behaviour of the object that has it, not just the first, and does
// not ask whether the behaviour is enabled.
void Animator::CallClipEvent(const std::string& functionName) {
    bool received = false;
    for (const Ref<Behaviour>& receiver : Behaviours()) {
        Behaviour* behaviour = receiver.Get();
        if (behaviour != nullptr && behaviour->HasOperation(functionName)) {
            received = true;
            World::SafeCall(*behaviour, "a clip event", [&] { behaviour->CallOperation(functionName); });
        }
    }
    // The insert succeeds only for a new name, so a missing receiver is reported once per event
    // name and not on every cycle.
    if (!received && m_reportedEvents.insert(functionName).second) {
        Log::Warning("Clip event '" + functionName + "' on '" + gameObject().Path() + "' has no receiver.");
    }
}


// Accepts the hash of the short name or of the full path and returns the first state that matches,
// or -1.
int Animator::FindState(size_t layerIndex, int32_t stateHash) const {
    const std::vector<StateEntry>& states = m_layers[layerIndex].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].shortNameHash == stateHash || states[i].fullPathHash == stateHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animator::HasState(int layerIndex, int32_t stateHash) const {
    // The range is tested before the cast, because a negative layer would turn into a huge index.
    return layerIndex >= 0 && layerIndex < layerCount() &&
           FindState(static_cast<size_t>(layerIndex), stateHash) >= 0;
}

// A layer of 0 or above is the only one asked; a negative one means that the first layer with the
// state is taken.
int Animator::LayerWithState(int32_t stateHash, int layer) const {
    if (layer >= 0) {
        return HasState(layer, stateHash) ? layer : -1;
    }
    for (int i = 0; i < layerCount(); ++i) {
        if (HasState(i, stateHash)) {
            return i;
        }
    }
    return -1;
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    const int found = LayerWithState(stateHash, layer);
    if (found < 0) {
        Log::Warning("Animator on '" + gameObject().Path() + "': no state with hash " +
                     std::to_string(stateHash) + " to play.");
        return;
    }
    const auto index = static_cast<size_t>(found);
    const int state = FindState(index, stateHash);
    Layer& runtime = m_layers[index];
    // Ends a running transition first: its destination exits, while the state it left stays
    // current for now.
    ExitState(index, runtime.next);
    runtime.next = Playback{};
    runtime.transition = nullptr;
    runtime.hasFrozen = false;
    // Played before the layer's first step, the layer still has to enter the machines around its
    // start state, as StepLayer would have done.
    if (!runtime.machineEntered) {
        runtime.machineEntered = true;
        EnterMachines(index, -1, runtime.current.state);
    }
    // A negative time lets a state that already plays go on from where it is; a time of 0 starts
    // it again.
    if (normalizedTime < 0.0f && runtime.current.state == state && runtime.current.entered) {
        return;
    }
    EnterMachines(index, runtime.current.state, state);
    ExitState(index, runtime.current);
    // For a state that was not playing, a negative time means its beginning.
    EnterState(index, runtime.current, state, std::max(normalizedTime, 0.0f));
}

void Animator::CrossFade(int32_t stateHash, float normalizedTransitionDuration, int layer) {
    const int found = LayerWithState(stateHash, layer);
    if (found < 0) {
        Log::Warning("Animator on '" + gameObject().Path() + "': no state with hash " +
                     std::to_string(stateHash) + " to cross-fade to.");
        return;
    }
    const auto index = static_cast<size_t>(found);
    Layer& runtime = m_layers[index];
    if (!runtime.machineEntered) {
        runtime.machineEntered = true;
        EnterMachines(index, -1, runtime.current.state);
    }
    // The fade needs an entered source, and entering it also works out current.length, by which
    // the duration is scaled below.
    if (!runtime.current.entered) {
        EnterState(index, runtime.current, runtime.current.state, runtime.current.normalizedTime);
    }
    // Frozen before layer.next is emptied, so the new fade starts from the mix that was on show.
    if (runtime.next.active()) {
        FreezePose(index);
    }
    ExitState(index, runtime.next);
    runtime.next = Playback{};
    const int state = FindState(index, stateHash);
    EnterMachines(index, runtime.current.state, state);
    // The duration is a fraction of the current state's cycle: 0.25 of a cycle of 1.2 s fades over
    // 0.3 s.
    StartTransitionTo(index, state, normalizedTransitionDuration * runtime.current.length, 0.0f, nullptr);
}


}  // namespace engine::anim
