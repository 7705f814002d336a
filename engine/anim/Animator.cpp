#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/IRootMotionReceiver.h"
#include "engine/anim/RigSearch.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine::anim {
namespace {
constexpr float kEmptyStateLength = 1.0f;
constexpr float kTimeTolerance = 1e-5f;

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "a float";
        case AnimatorControllerParameterType::Int:
            return "an int";
        case AnimatorControllerParameterType::Bool:
            return "a bool";
        case AnimatorControllerParameterType::Trigger:
            return "a trigger";
    }
    return "a parameter";
}
}  // namespace

Animator::Animator(const Animator& other)
    : Behaviour(other),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable),
      m_controller(other.m_controller),
      m_avatar(other.m_avatar),
      m_applyRootMotion(other.m_applyRootMotion),
      m_updateMode(other.m_updateMode),
      m_speed(other.m_speed) {}

float Animator::Layer::transitionProgress() const {
    if (!next.active()) {
        return 0.0f;
    }
    return transitionDuration > 0.0f ? Mathf::Clamp01(transitionElapsed / transitionDuration) : 1.0f;
}

// ---------------------------------------------------------------------------------------------------
// Life cycle and set-up

void Animator::Awake() {
    Initialize();
}

void Animator::OnEnable() {
    Engine::Instance().GetOrAddModule<AnimationModule>().Register(*this);
    if (m_resetOnEnable && m_initialized) {
        ResetParameters();
        ResetLayers();
    }
    m_resetOnEnable = false;
}

void Animator::OnDisable() {
    if (Engine::Exists()) {
        if (AnimationModule* module = Engine::Instance().GetModule<AnimationModule>()) {
            module->Unregister(*this);
        }
    }
    m_resetOnEnable = !keepAnimatorStateOnDisable;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    if (controller) {
        controller->Validate();
    }
    m_controller = std::move(controller);
    if (Stepping()) {
        m_resetPending = true;
        return;
    }
    if (isAwake()) {
        Initialize();
    }
}

void Animator::SetAvatar(std::shared_ptr<Avatar> avatar) {
    m_avatar = std::move(avatar);
    m_boneCache = {};
    // The humanoid's bones join or leave the pose; the state machines go on.
    if (m_initialized && !Stepping()) {
        BindPose();
    } else if (m_initialized) {
        m_bindPosePending = true;
    }
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
    m_updateMode = mode;
}

void Animator::Rebind() {
    if (Stepping()) {
        m_resetPending = true;
        m_restPosePending = true;
        return;
    }
    if (!isAwake()) {
        return;
    }
    Initialize();
    m_bindings.WriteRestPose();
}

void Animator::ApplyPendingReset() {
    const bool restPose = m_restPosePending;
    m_resetPending = false;
    m_restPosePending = false;
    if (isAwake()) {
        Initialize();
        if (restPose) {
            m_bindings.WriteRestPose();
        }
    }
}

void Animator::Initialize() {
    m_bound = m_controller;
    m_boneCache = {};
    m_reported.clear();
    if (!m_bound) {
        m_initialized = false;
        m_layers.clear();
        m_parameters.clear();
        m_parameterIndex.clear();
        m_bindings.Clear();
        return;
    }
    BuildRuntime();
    m_initialized = true;
    // Bones made after the animator woke (a rig built below it in the same frame) join at the first step.
    m_bindPosePending = true;
}

void Animator::BuildRuntime() {
    const AnimatorController& controller = *m_bound;
    m_parameterIndex.clear();
    for (size_t i = 0; i < controller.parameters.size(); ++i) {
        m_parameterIndex.emplace(controller.parameters[i].nameHash(), i);
    }
    ResetParameters();

    m_layers.clear();
    m_layers.resize(controller.layers.size());
    for (size_t i = 0; i < controller.layers.size(); ++i) {
        BuildLayer(i);
    }
    ResetLayers();
    BindPose();
}

void Animator::BuildLayer(size_t layerIndex) {
    Layer& layer = m_layers[layerIndex];
    const AnimatorControllerLayer& asset = LayerAsset(layerIndex);
    const auto machineIndex = [&layer](const AnimatorStateMachine* machine, const std::string& path) {
        const auto found = std::find(layer.machines.begin(), layer.machines.end(), machine);
        if (found != layer.machines.end()) {
            return static_cast<int>(found - layer.machines.begin());
        }
        layer.machines.push_back(machine);
        layer.machinePathHashes.push_back(StringToHash(path));
        layer.machineBehaviours.emplace_back();
        for (const auto& prototype : machine->behaviours) {
            layer.machineBehaviours.back().push_back(prototype->Clone());
        }
        return static_cast<int>(layer.machines.size() - 1);
    };
    machineIndex(&asset.stateMachine, asset.name);
    asset.stateMachine.ForEachState([&](const AnimatorState& state, const auto& chain) {
        StateEntry entry;
        entry.state = &state;
        std::string path = asset.name;
        for (const AnimatorStateMachine* machine : chain) {
            if (machine != &asset.stateMachine) {
                path += "." + machine->name;
            }
            entry.machines.push_back(machineIndex(machine, path));
        }
        entry.fullPathHash = StringToHash(path + "." + state.name);
        for (const auto& prototype : state.behaviours) {
            entry.behaviours.push_back(prototype->Clone());
        }
        layer.states.push_back(std::move(entry));
    });
}

int Animator::EntryState(size_t layerIndex, const std::string& destination) const {
    const Layer& layer = m_layers[layerIndex];
    std::string name = destination;
    // A sub-machine leads to its default, which may be a sub-machine again; the bound stops a chain of
    // defaults that leads back to where it began.
    for (size_t depth = 0; depth <= layer.machines.size(); ++depth) {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].state->name == name) {
                return static_cast<int>(i);
            }
        }
        const AnimatorStateMachine* machine = LayerAsset(layerIndex).stateMachine.FindStateMachine(name);
        if (machine == nullptr) {
            return -1;
        }
        name = machine->defaultState;
    }
    return -1;
}

void Animator::BindPose() {
    std::vector<std::string> posedBones;
    if (isHuman()) {
        for (int role = 0; role < static_cast<int>(HumanBodyBones::LastBone); ++role) {
            const std::string& name = m_avatar->BoneName(static_cast<HumanBodyBones>(role));
            if (!name.empty()) {
                posedBones.push_back(name);
            }
        }
    }
    m_bindings.Bind(transform(), m_bound->animationClips(), m_bound->layers, posedBones);
    m_pose.Reset(m_bindings.boneCount(), m_bindings.propertyCount());
    m_layerPose.Reset(m_bindings.boneCount(), m_bindings.propertyCount());
}

void Animator::ResetParameters() {
    m_parameters.clear();
    if (!m_bound) {
        return;
    }
    for (const AnimatorControllerParameter& declared : m_bound->parameters) {
        Parameter parameter{declared.type};
        parameter.floatValue = declared.defaultFloat;
        parameter.intValue = declared.defaultInt;
        parameter.boolValue = declared.type == AnimatorControllerParameterType::Bool && declared.defaultBool;
        m_parameters.push_back(parameter);
    }
}

void Animator::ResetLayers() {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        Layer& layer = m_layers[i];
        const AnimatorControllerLayer& asset = LayerAsset(i);
        layer.current = Playback{};
        layer.next = Playback{};
        layer.transition = nullptr;
        layer.transitionElapsed = 0.0f;
        layer.transitionDuration = 0.0f;
        layer.hasFrozen = false;
        layer.weight = i == 0 ? 1.0f : asset.defaultWeight;
        layer.machineEntered = false;
        // The default state shows in the queries at once; it is entered on the first step.
        layer.current.state = EntryState(i, asset.stateMachine.defaultState);
        if (layer.current.active()) {
            RefreshClips(*StateOf(i, layer.current), layer.current);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The step

void Animator::Update(float deltaTime) {
    Advance(deltaTime);
}

void Animator::Advance(float deltaTime) {
    // A callback that steps its own animator again would change the layers under the running step.
    if (Stepping()) {
        return;
    }
    m_stepTime = deltaTime;
    if (!m_initialized || !m_bound) {
        return;
    }
    if (m_bindPosePending) {
        m_bindPosePending = false;
        BindPose();
    }
    ++m_stepDepth;
    const std::shared_ptr<AnimatorController> keepAlive = m_bound;
    const float scaled = deltaTime * m_speed;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        StepLayer(i, scaled);
    }
    EvaluatePose();
    EvaluateRootMotion(deltaTime);
    const std::vector<Ref<Behaviour>> behaviours = GetComponents<Behaviour>();
    MoveRoot(behaviours);
    RunIK(behaviours);
    --m_stepDepth;
    if (m_resetPending) {
        ApplyPendingReset();
    }
}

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

void Animator::StepLayer(size_t layerIndex, float deltaTime) {
    Layer& layer = m_layers[layerIndex];
    if (layer.states.empty()) {
        return;
    }
    if (!layer.machineEntered) {
        layer.machineEntered = true;
        EnterMachines(layerIndex, -1, layer.current.state);
    }
    if (!layer.current.active()) {
        return;
    }
    if (!layer.current.entered) {
        EnterState(layerIndex, layer.current, layer.current.state, layer.current.normalizedTime);
    }

    AdvancePlayback(*StateOf(layerIndex, layer.current), layer.current, deltaTime);
    FireEvents(layer.current, *StateOf(layerIndex, layer.current));
    if (layer.next.active()) {
        AdvancePlayback(*StateOf(layerIndex, layer.next), layer.next, deltaTime);
        FireEvents(layer.next, *StateOf(layerIndex, layer.next));
        layer.transitionElapsed += Mathf::Abs(deltaTime);
        // Steps that add up to the duration may fall short of it by a rounding error.
        if (layer.transitionElapsed + kTimeTolerance >= layer.transitionDuration) {
            FinishTransition(layerIndex);
        }
    }
    TryTransitions(layerIndex);

    for (Playback* playback : {&layer.current, &layer.next}) {
        if (!playback->active() || !playback->entered) {
            continue;
        }
        const AnimatorStateInfo info = MakeInfo(layerIndex, *playback);
        ForEachStateBehaviour(layerIndex, playback->state, [&](StateMachineBehaviour& behaviour) {
            World::SafeCall(*this, "OnStateUpdate",
                            [&] { behaviour.OnStateUpdate(*this, info, static_cast<int>(layerIndex)); });
        });
    }
}

void Animator::RefreshClips(const AnimatorState& state, Playback& playback) const {
    playback.clips.clear();
    if (state.motion) {
        state.motion->CollectClips([this](int32_t id) { return ReadFloat(id); }, 1.0f, state.mirror,
                                   playback.clips);
    }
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
}

void Animator::AdvancePlayback(const AnimatorState& state, Playback& playback, float deltaTime) const {
    RefreshClips(state, playback);
    playback.previousNormalizedTime = playback.normalizedTime;
    playback.normalizedTime += deltaTime * StateSpeed(state) / playback.length;
}

float Animator::StateSpeed(const AnimatorState& state) const {
    return state.speedParameterActive ? state.speed * ReadFloat(StringToHash(state.speedParameter))
                                      : state.speed;
}

const AnimatorState* Animator::StateOf(size_t layerIndex, const Playback& playback) const {
    return m_layers[layerIndex].states[static_cast<size_t>(playback.state)].state;
}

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
    playback = Playback{};
    playback.state = state;
    const AnimatorState& entered = *StateOf(layerIndex, playback);
    RefreshClips(entered, playback);
    // A clip played backwards from its start would only hold its first frame: it starts at its end.
    const bool looping = entered.motion && entered.motion->isLooping();
    if (normalizedTime == 0.0f && !looping && StateSpeed(entered) < 0.0f) {
        normalizedTime = 1.0f;
    }
    playback.normalizedTime = normalizedTime;
    playback.previousNormalizedTime = normalizedTime;
    playback.entered = true;
    const AnimatorStateInfo info = MakeInfo(layerIndex, playback);
    ForEachStateBehaviour(layerIndex, state, [&](StateMachineBehaviour& behaviour) {
        World::SafeCall(*this, "OnStateEnter",
                        [&] { behaviour.OnStateEnter(*this, info, static_cast<int>(layerIndex)); });
    });
}

void Animator::ExitState(size_t layerIndex, Playback& playback) {
    if (!playback.active() || !playback.entered) {
        return;
    }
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
    Layer& layer = m_layers[layerIndex];
    const AnimatorStateMachine& machine = LayerAsset(layerIndex).stateMachine;
    const auto& fromCurrent = StateOf(layerIndex, layer.current)->transitions;
    if (!layer.next.active()) {
        return TryList(layerIndex, machine.anyStateTransitions, layer.current, true) ||
               TryList(layerIndex, fromCurrent, layer.current, false);
    }
    const TransitionInterruptionSource source =
        layer.transition ? layer.transition->interruptionSource : TransitionInterruptionSource::None;
    if (source == TransitionInterruptionSource::None) {
        return false;
    }
    if (TryList(layerIndex, machine.anyStateTransitions, layer.next, true)) {
        return true;
    }
    const auto& fromNext = StateOf(layerIndex, layer.next)->transitions;
    switch (source) {
        case TransitionInterruptionSource::Source:
            return TryList(layerIndex, fromCurrent, layer.current, false);
        case TransitionInterruptionSource::Destination:
            return TryList(layerIndex, fromNext, layer.next, false);
        case TransitionInterruptionSource::SourceThenDestination:
            return TryList(layerIndex, fromCurrent, layer.current, false) ||
                   TryList(layerIndex, fromNext, layer.next, false);
        case TransitionInterruptionSource::DestinationThenSource:
            return TryList(layerIndex, fromNext, layer.next, false) ||
                   TryList(layerIndex, fromCurrent, layer.current, false);
        case TransitionInterruptionSource::None:
            break;
    }
    return false;
}

bool Animator::TryList(size_t layerIndex, const std::vector<AnimatorStateTransition>& transitions,
                       const Playback& source, bool anyState) {
    const Layer& layer = m_layers[layerIndex];
    const AnimatorState& sourceState = *StateOf(layerIndex, source);
    const bool looping = sourceState.motion && sourceState.motion->isLooping();
    for (const AnimatorStateTransition& transition : transitions) {
        if (transition.mute || &transition == layer.transition) {
            continue;
        }
        if (anyState && !transition.canTransitionToSelf &&
            EntryState(layerIndex, transition.destinationState) == source.state) {
            continue;
        }
        if (transition.hasExitTime && !ExitTimeReached(transition, source, looping)) {
            continue;
        }
        if (!ConditionsHold(transition)) {
            continue;
        }
        ConsumeTriggers(transition);
        StartTransition(layerIndex, transition, source);
        return true;
    }
    return false;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& transition, const Playback& source,
                               bool looping) const {
    const float exitTime = transition.exitTime;
    if (looping && exitTime < 1.0f) {
        // Crossed on this step, in whichever cycle it is.
        return std::floor(source.normalizedTime - exitTime) >
               std::floor(source.previousNormalizedTime - exitTime);
    }
    return source.normalizedTime >= exitTime;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto found = m_parameterIndex.find(StringToHash(condition.parameter));
        if (found == m_parameterIndex.end()) {
            return false;
        }
        const Parameter& parameter = m_parameters[found->second];
        const float value = parameter.type == AnimatorControllerParameterType::Int
                                ? static_cast<float>(parameter.intValue)
                                : parameter.floatValue;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = parameter.boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !parameter.boolValue;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = parameter.intValue == static_cast<int32_t>(condition.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = parameter.intValue != static_cast<int32_t>(condition.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorStateTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto found = m_parameterIndex.find(StringToHash(condition.parameter));
        if (found != m_parameterIndex.end() &&
            m_parameters[found->second].type == AnimatorControllerParameterType::Trigger) {
            m_parameters[found->second].boolValue = false;
        }
    }
}

void Animator::StartTransition(size_t layerIndex, const AnimatorStateTransition& transition,
                               const Playback& source) {
    Layer& layer = m_layers[layerIndex];
    const float sourceLength = source.length;
    if (layer.next.active()) {
        // An interruption: the state whose transition fired stays current (its pose replaced by what
        // the layer showed); the other one ends now.
        FreezePose(layerIndex);
        if (&source == &layer.next) {
            ExitState(layerIndex, layer.current);
            layer.current = std::move(layer.next);
        } else {
            ExitState(layerIndex, layer.next);
        }
        layer.next = Playback{};
        layer.transition = nullptr;
    }
    const float duration =
        transition.hasFixedDuration ? transition.duration : transition.duration * sourceLength;
    if (transition.isExit) {
        // Leaving through the exit enters the layer's machine afresh.
        const int entry = EntryState(layerIndex, LayerAsset(layerIndex).stateMachine.defaultState);
        EnterMachines(layerIndex, -1, entry);
        StartTransitionTo(layerIndex, entry, duration, transition.offset, &transition);
        return;
    }
    const int destination = EntryState(layerIndex, transition.destinationState);
    EnterMachines(layerIndex, layer.current.state, destination);
    StartTransitionTo(layerIndex, destination, duration, transition.offset, &transition);
}

void Animator::StartTransitionTo(size_t layerIndex, int state, float duration, float offset,
                                 const AnimatorStateTransition* transition) {
    Layer& layer = m_layers[layerIndex];
    if (duration <= 0.0f) {
        ExitState(layerIndex, layer.current);
        EnterState(layerIndex, layer.current, state, offset);
        layer.transition = nullptr;
        layer.hasFrozen = false;
        return;
    }
    layer.transition = transition;
    layer.transitionElapsed = 0.0f;
    layer.transitionDuration = duration;
    EnterState(layerIndex, layer.next, state, offset);
}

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
    for (const WeightedClip& clip : playback.clips) {
        if (dominant == nullptr || clip.weight > dominant->weight) {
            dominant = &clip;
        }
    }
    if (dominant == nullptr || dominant->clip->events().empty()) {
        return;
    }
    const float length = dominant->clip->length();
    const float from = (playback.previousNormalizedTime + state.cycleOffset) * length;
    const float to = (playback.normalizedTime + state.cycleOffset) * length;
    std::vector<std::string> due;
    dominant->clip->ForEachEventBetween(
        from, to, [&due](const AnimationEvent& event) { due.push_back(event.functionName); });
    for (const std::string& functionName : due) {
        CallClipEvent(functionName);
    }
}

void Animator::CallClipEvent(const std::string& functionName) {
    bool received = false;
    for (const Ref<Behaviour>& receiver : GetComponents<Behaviour>()) {
        Behaviour* behaviour = receiver.Get();
        if (behaviour != nullptr && behaviour->HasOperation(functionName)) {
            received = true;
            World::SafeCall(*behaviour, "a clip event", [&] { behaviour->CallOperation(functionName); });
        }
    }
    if (!received && m_reportedEvents.insert(functionName).second) {
        Log::Warning("Clip event '" + functionName + "' on '" + gameObject().Path() + "' has no receiver.");
    }
}

// ---------------------------------------------------------------------------------------------------
// Pose and root motion

void Animator::EvaluatePose() {
    if (m_bindings.boneCount() == 0 && m_bindings.propertyCount() == 0) {
        return;
    }
    m_pose.Reset(m_bindings.boneCount(), m_bindings.propertyCount());
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const Layer& layer = m_layers[i];
        const AnimatorControllerLayer& asset = LayerAsset(i);
        m_layerPose.Reset(m_bindings.boneCount(), m_bindings.propertyCount());
        AccumulateLayer(i, m_layerPose);
        m_bindings.Combine(m_layerPose, i, layer.weight, asset.blendingMode, m_pose);
    }
    m_bindings.Write(m_pose);
}

void Animator::AccumulateLayer(size_t layerIndex, AnimatorPose& pose) const {
    const Layer& layer = m_layers[layerIndex];
    const float progress = layer.transitionProgress();
    if (layer.hasFrozen) {
        pose.AddScaled(layer.frozen, 1.0f - progress);
    } else if (layer.current.active()) {
        AccumulatePlayback(layerIndex, layer.current, 1.0f - progress, pose);
    }
    if (layer.next.active()) {
        AccumulatePlayback(layerIndex, layer.next, progress, pose);
    }
}

void Animator::FreezePose(size_t layerIndex) {
    Layer& layer = m_layers[layerIndex];
    AnimatorPose frozen;
    frozen.Reset(m_bindings.boneCount(), m_bindings.propertyCount());
    AccumulateLayer(layerIndex, frozen);
    layer.frozen = std::move(frozen);
    layer.hasFrozen = true;
}

void Animator::AccumulatePlayback(size_t layerIndex, const Playback& playback, float weight,
                                  AnimatorPose& pose) const {
    if (weight <= 0.0f) {
        return;
    }
    const AnimatorState& state = *StateOf(layerIndex, playback);
    for (const WeightedClip& clip : playback.clips) {
        const float time = (playback.normalizedTime + state.cycleOffset) * clip.clip->length();
        m_bindings.Accumulate(clip, time, clip.weight * weight, pose);
    }
}

void Animator::AccumulateRoot(size_t layerIndex, const Playback& playback, float weight, Vector3& position,
                              float& yaw) const {
    if (!playback.active() || weight <= 0.0f) {
        return;
    }
    const AnimatorState& state = *StateOf(layerIndex, playback);
    for (const WeightedClip& clip : playback.clips) {
        const float length = clip.clip->length();
        Vector3 delta;
        float turn = 0.0f;
        clip.clip->SampleRootDelta((playback.previousNormalizedTime + state.cycleOffset) * length,
                                   (playback.normalizedTime + state.cycleOffset) * length, delta, turn);
        if (clip.mirror) {
            delta.x = -delta.x;
            turn = -turn;
        }
        position += delta * (clip.weight * weight);
        yaw += turn * clip.weight * weight;
    }
}

void Animator::EvaluateRootMotion(float deltaTime) {
    Vector3 local;
    float yaw = 0.0f;
    // Root motion comes from the first layer, which always plays at full weight.
    if (!m_layers.empty()) {
        const Layer& layer = m_layers[0];
        const float progress = layer.transitionProgress();
        AccumulateRoot(0, layer.current, 1.0f - progress, local, yaw);
        AccumulateRoot(0, layer.next, progress, local, yaw);
    }
    const Transform& self = transform();
    const Quaternion rotation = self.rotation();
    m_deltaRotation = Quaternion::AngleAxis(yaw, Vector3::up());
    m_deltaPosition = rotation * local;
    m_velocity = deltaTime > 0.0f ? m_deltaPosition / deltaTime : Vector3::zero();
    m_angularVelocity =
        deltaTime > 0.0f ? Vector3::up() * (yaw * Mathf::Deg2Rad / deltaTime) : Vector3::zero();
    m_rootPosition = self.position() + m_deltaPosition;
    m_rootRotation = (rotation * m_deltaRotation).normalized();
}

void Animator::MoveRoot(const std::vector<Ref<Behaviour>>& behaviours) {
    bool handled = false;
    for (const Ref<Behaviour>& receiver : behaviours) {
        Behaviour* behaviour = receiver.Get();
        if (behaviour == nullptr || behaviour == this || !behaviour->isActiveAndEnabled() ||
            !behaviour->handlesAnimatorMove()) {
            continue;
        }
        World::SafeCall(*behaviour, "OnAnimatorMove", [&] { behaviour->OnAnimatorMove(); });
        handled |= behaviour->handlesAnimatorMove();
    }
    if (handled || !m_applyRootMotion || !isActiveAndEnabled()) {
        return;
    }
    Transform& self = transform();
    const Quaternion worldTurn = (m_rootRotation * Quaternion::Inverse(self.rotation())).normalized();
    const Ref<IRootMotionReceiver> receiver = GetComponent<IRootMotionReceiver>();
    // The body is told of still steps too: the one after motion stops it.
    if (const Ref<physics::Rigidbody> body = GetComponent<physics::Rigidbody>();
        !receiver && body && body->isActiveAndEnabled()) {
        m_bodyMotion.Apply(*body, m_deltaPosition, worldTurn, m_stepTime);
        return;
    }
    if (m_deltaPosition == Vector3::zero() && m_deltaRotation == Quaternion::identity()) {
        return;
    }
    if (receiver) {
        receiver->ApplyRootMotion(m_deltaPosition, worldTurn, m_stepTime);
        return;
    }
    self.SetPositionAndRotation(m_rootPosition, m_rootRotation);
}

// ---------------------------------------------------------------------------------------------------
// IK

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    m_lookAt = LookAtIK::Weights{weight, bodyWeight, headWeight, eyesWeight, clampWeight};
}

void Animator::RunIK(const std::vector<Ref<Behaviour>>& behaviours) {
    bool ran = false;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (!LayerAsset(i).iKPass) {
            continue;
        }
        ran = true;
        for (const Ref<Behaviour>& receiver : behaviours) {
            Behaviour* behaviour = receiver.Get();
            if (behaviour != nullptr && behaviour != this && behaviour->isActiveAndEnabled()) {
                World::SafeCall(*behaviour, "OnAnimatorIK",
                                [&] { behaviour->OnAnimatorIK(static_cast<int>(i)); });
            }
        }
    }
    if (ran) {
        SolveIK();
    }
    // Goals hold for one pass: a handler that stops setting them lets the animation show again.
    m_lookAt.weight = 0.0f;
    for (IKGoalState& goal : m_goals) {
        goal.positionWeight = 0.0f;
        goal.rotationWeight = 0.0f;
    }
    for (IKHintState& hint : m_hints) {
        hint.weight = 0.0f;
    }
}

Transform* Animator::Bone(HumanBodyBones role) const {
    return GetBoneTransform(role).Get();
}

void Animator::SolveIK() {
    if (!isHuman()) {
        return;
    }
    if (m_lookAt.weight > 0.0f) {
        const LookAtIK::Bones bones{Bone(HumanBodyBones::Spine), Bone(HumanBodyBones::Chest),
                                    Bone(HumanBodyBones::Neck), Bone(HumanBodyBones::Head)};
        LookAtIK::Solve(bones, m_lookAtPosition, m_lookAt, transform().forward());
    }
    SolveLimb(HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand,
              AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow);
    SolveLimb(HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand,
              AvatarIKGoal::RightHand, AvatarIKHint::RightElbow);
    SolveLimb(HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot,
              AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee);
    SolveLimb(HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot,
              AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee);
}

void Animator::SolveLimb(HumanBodyBones upper, HumanBodyBones middle, HumanBodyBones end, AvatarIKGoal goal,
                         AvatarIKHint hint) {
    const IKGoalState& target = Goal(goal);
    if (target.positionWeight <= 0.0f && target.rotationWeight <= 0.0f) {
        return;
    }
    Transform* upperBone = Bone(upper);
    Transform* middleBone = Bone(middle);
    Transform* endBone = Bone(end);
    if (upperBone == nullptr || middleBone == nullptr || endBone == nullptr) {
        return;
    }
    const IKHintState& bend = Hint(hint);
    TwoBoneIK::Solve(*upperBone, *middleBone, *endBone, target.position, target.positionWeight, bend.position,
                     bend.weight);
    TwoBoneIK::SolveRotation(*endBone, target.rotation, target.rotationWeight);
}

Ref<Transform> Animator::GetBoneTransform(HumanBodyBones role) const {
    const auto index = static_cast<size_t>(role);
    if (!m_avatar || index >= m_boneCache.size()) {
        return Ref<Transform>();
    }
    if (m_boneCache[index]) {
        return m_boneCache[index];
    }
    const std::string& name = m_avatar->BoneName(role);
    if (name.empty() || !attached()) {
        return Ref<Transform>();
    }
    m_boneCache[index] = RigSearch::FindDescendant(transform(), name);
    return m_boneCache[index];
}

// ---------------------------------------------------------------------------------------------------
// Parameters

void Animator::ReportParameter(int32_t id, std::string_view name, const char* problem) const {
    if (!m_reported.insert(id).second) {
        return;
    }
    const std::string what = name.empty() ? "with hash " + std::to_string(id) : "'" + std::string(name) + "'";
    Log::Warning("Animator on '" + gameObject().Path() + "': parameter " + what + " " + problem + ".");
}

const Animator::Parameter* Animator::FindParameter(int32_t id, AnimatorControllerParameterType type,
                                                   std::string_view name) const {
    const auto found = m_parameterIndex.find(id);
    if (found == m_parameterIndex.end()) {
        if (m_initialized) {
            ReportParameter(id, name, "does not exist");
        }
        return nullptr;
    }
    const Parameter& parameter = m_parameters[found->second];
    if (parameter.type != type) {
        ReportParameter(id, name, (std::string("is not ") + TypeName(type)).c_str());
        return nullptr;
    }
    return &parameter;
}

Animator::Parameter* Animator::FindParameter(int32_t id, AnimatorControllerParameterType type,
                                             std::string_view name) {
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(id, type, name));
}

float Animator::ReadFloat(int32_t id) const {
    const auto found = m_parameterIndex.find(id);
    if (found == m_parameterIndex.end()) {
        return 0.0f;
    }
    const Parameter& parameter = m_parameters[found->second];
    return parameter.type == AnimatorControllerParameterType::Int ? static_cast<float>(parameter.intValue)
                                                                  : parameter.floatValue;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, name)) {
        parameter->floatValue = value;
        parameter->dampVelocity = 0.0f;
    }
}

void Animator::SetFloat(int32_t id, float value) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Float, {})) {
        parameter->floatValue = value;
        parameter->dampVelocity = 0.0f;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, name)) {
        parameter->floatValue = Mathf::SmoothDamp(parameter->floatValue, value, parameter->dampVelocity,
                                                  dampTime, Mathf::Infinity, deltaTime);
    }
}

void Animator::SetFloat(int32_t id, float value, float dampTime, float deltaTime) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Float, {})) {
        parameter->floatValue = Mathf::SmoothDamp(parameter->floatValue, value, parameter->dampVelocity,
                                                  dampTime, Mathf::Infinity, deltaTime);
    }
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter =
        FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, name);
    return parameter ? parameter->floatValue : 0.0f;
}

float Animator::GetFloat(int32_t id) const {
    const Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Float, {});
    return parameter ? parameter->floatValue : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Bool, name)) {
        parameter->boolValue = value;
    }
}

void Animator::SetBool(int32_t id, bool value) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Bool, {})) {
        parameter->boolValue = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter =
        FindParameter(StringToHash(name), AnimatorControllerParameterType::Bool, name);
    return parameter != nullptr && parameter->boolValue;
}

bool Animator::GetBool(int32_t id) const {
    const Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Bool, {});
    return parameter != nullptr && parameter->boolValue;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Int, name)) {
        parameter->intValue = value;
    }
}

void Animator::SetInteger(int32_t id, int32_t value) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Int, {})) {
        parameter->intValue = value;
    }
}

int32_t Animator::GetInteger(std::string_view name) const {
    const Parameter* parameter =
        FindParameter(StringToHash(name), AnimatorControllerParameterType::Int, name);
    return parameter ? parameter->intValue : 0;
}

int32_t Animator::GetInteger(int32_t id) const {
    const Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Int, {});
    return parameter ? parameter->intValue : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Trigger, name)) {
        parameter->boolValue = true;
    }
}

void Animator::SetTrigger(int32_t id) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Trigger, {})) {
        parameter->boolValue = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Trigger, name)) {
        parameter->boolValue = false;
    }
}

void Animator::ResetTrigger(int32_t id) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Trigger, {})) {
        parameter->boolValue = false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Layer queries and direct control

std::string Animator::GetLayerName(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    return LayerAsset(static_cast<size_t>(layerIndex)).name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (LayerAsset(static_cast<size_t>(i)).name == layerName) {
            return i;
        }
    }
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return 0.0f;
    }
    return m_layers[static_cast<size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    // The first layer is the base pose and always plays fully.
    if (layerIndex > 0 && layerIndex < layerCount()) {
        m_layers[static_cast<size_t>(layerIndex)].weight = Mathf::Clamp01(weight);
    }
}

AnimatorStateInfo Animator::MakeInfo(size_t layerIndex, const Playback& playback) const {
    AnimatorStateInfo info;
    if (!playback.active()) {
        return info;
    }
    const AnimatorState& state = *StateOf(layerIndex, playback);
    info.fullPathHash = m_layers[layerIndex].states[static_cast<size_t>(playback.state)].fullPathHash;
    info.shortNameHash = state.nameHash();
    info.tagHash = StringToHash(state.tag);
    info.normalizedTime = playback.normalizedTime;
    info.length = playback.length;
    info.speed = state.speed;
    info.speedMultiplier = state.speedParameterActive ? ReadFloat(StringToHash(state.speedParameter)) : 1.0f;
    info.loop = state.motion && state.motion->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    return MakeInfo(static_cast<size_t>(layerIndex), m_layers[static_cast<size_t>(layerIndex)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    return MakeInfo(static_cast<size_t>(layerIndex), m_layers[static_cast<size_t>(layerIndex)].next);
}

bool Animator::IsInTransition(int layerIndex) const {
    return layerIndex >= 0 && layerIndex < layerCount() &&
           m_layers[static_cast<size_t>(layerIndex)].next.active();
}

std::vector<AnimatorClipInfo> Animator::MakeClipInfo(const Playback& playback, float weight) const {
    std::vector<AnimatorClipInfo> infos;
    if (!playback.active()) {
        return infos;
    }
    for (const WeightedClip& clip : playback.clips) {
        infos.push_back(AnimatorClipInfo{clip.clip, clip.weight * weight});
    }
    return infos;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    const Layer& layer = m_layers[static_cast<size_t>(layerIndex)];
    return MakeClipInfo(layer.current, 1.0f - layer.transitionProgress());
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    const Layer& layer = m_layers[static_cast<size_t>(layerIndex)];
    return MakeClipInfo(layer.next, layer.transitionProgress());
}

int Animator::FindState(size_t layerIndex, int32_t stateHash) const {
    const std::vector<StateEntry>& states = m_layers[layerIndex].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].state->nameHash() == stateHash || states[i].fullPathHash == stateHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animator::HasState(int layerIndex, int32_t stateHash) const {
    return layerIndex >= 0 && layerIndex < layerCount() &&
           FindState(static_cast<size_t>(layerIndex), stateHash) >= 0;
}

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
    ExitState(index, runtime.next);
    runtime.next = Playback{};
    runtime.transition = nullptr;
    runtime.hasFrozen = false;
    if (!runtime.machineEntered) {
        runtime.machineEntered = true;
        EnterMachines(index, -1, runtime.current.state);
    }
    if (normalizedTime < 0.0f && runtime.current.state == state && runtime.current.entered) {
        return;
    }
    EnterMachines(index, runtime.current.state, state);
    ExitState(index, runtime.current);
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
    if (!runtime.current.entered) {
        EnterState(index, runtime.current, runtime.current.state, runtime.current.normalizedTime);
    }
    if (runtime.next.active()) {
        FreezePose(index);
    }
    ExitState(index, runtime.next);
    runtime.next = Playback{};
    const int state = FindState(index, stateHash);
    EnterMachines(index, runtime.current.state, state);
    StartTransitionTo(index, state, normalizedTransitionDuration * runtime.current.length, 0.0f, nullptr);
}

}  // namespace engine::anim
