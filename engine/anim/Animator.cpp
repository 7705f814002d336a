// The animator's life cycle, its set-up from the controller, the step in order, and the queries of its
// layers. The state machines are in AnimatorStates.cpp, the parameters and conditions in
// AnimatorParameters.cpp, the pose, root motion and IK in AnimatorPose.cpp.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorHash.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/AnimatorBindCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine::anim {

// Controller and avatar are shared with the source, not cloned, so both animators also use the
// bind cache kept on the controller. Members not listed, such as parameter values, layers and the
// step-cache switch, start from their defaults.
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
    // 0.1 s into a 0.25 s fade gives 0.4. A fade of zero length counts as complete at once, which
    // also avoids dividing by zero.
    return transitionDuration > 0.0f ? Mathf::Clamp01(transitionElapsed / transitionDuration) : 1.0f;
}


// ---------------------------------------------------------------------------------------------------
// Life cycle and set-up

void Animator::Awake() {
    Initialize();
}

void Animator::OnEnable() {
    Engine::Instance().GetOrAddModule<AnimationModule>().Register(*this);
    // The reset asked for in OnDisable happens only here, so states and parameters can still be
    // read while the animator is disabled. Parameters go first because ResetLayers weighs the
    // default states' clips with them. The bindings are kept.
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

// Only m_controller changes at once; the runtime goes on using m_bound until Initialize copies the
// new one over. During a step that waits for the step's end, and before the object is awake it
// waits for Awake.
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
    // The cached bones were found through the old avatar.
    m_boneCache = {};
    // The humanoid's bones join or leave the pose; the state machines go on.
    if (m_initialized && !Stepping()) {
        BindPose();
    } else if (m_initialized) {
        // The running step still works with the present bindings, so the next Advance binds again
        // before it touches a layer.
        m_bindPosePending = true;
    }
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
    m_updateMode = mode;
}

void Animator::Rebind() {
    if (Stepping()) {
        m_resetPending = true;
        // This second flag sets a Rebind apart from a controller swap: both build the runtime
        // again, but only Rebind writes the rest pose to the object.
        m_restPosePending = true;
        return;
    }
    if (!isAwake()) {
        return;
    }
    Initialize();
    m_bindings.WriteRestPose();
}

// Several requests made during one step end in a single Initialize, which takes the controller set
// last. If a Rebind was among them, the rest pose is written as well.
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
    // Parameter problems already logged may be reported again, since the ids now refer to another
    // build of the runtime.
    m_reported.clear();
    // Without a controller everything that points into the old one is dropped. The layer count
    // becomes 0, so the layer queries fall back to their defaults.
    if (!m_bound) {
        m_initialized = false;
        m_layers.clear();
        m_parameters.clear();
        m_parameterIndex.Reset(0);
        m_bindings.Clear();
        return;
    }
    BuildRuntime();
    m_initialized = true;
    // Bones made after the animator woke (a rig built below it in the same frame) join at the first step.
    m_bindPosePending = true;
}

// The order matters: BuildLayer looks parameters up in the index, ResetLayers needs both parameter
// values and built layers, and BindPose resets the poses last. Needs m_bound to be set.
void Animator::BuildRuntime() {
    const AnimatorController& controller = *m_bound;
    m_parameterIndex.Reset(controller.parameters.size());
    for (size_t i = 0; i < controller.parameters.size(); ++i) {
        m_parameterIndex.Add(controller.parameters[i].nameHash(), static_cast<int>(i));
    }
    // Marked as the layers' transitions are bound.
    m_conditionParameters.assign(controller.parameters.size(), false);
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
    // Paths ("Layer.Sub.State") are hashed as they grow, without being put together.
    const auto machineIndex = [&layer](const AnimatorStateMachine* machine, int32_t pathHash) {
        const auto found = std::find(layer.machines.begin(), layer.machines.end(), machine);
        if (found != layer.machines.end()) {
            return static_cast<int>(found - layer.machines.begin());
        }
        layer.machines.push_back(machine);
        layer.machinePathHashes.push_back(pathHash);
        layer.machineBehaviours.emplace_back();
        for (const auto& prototype : machine->behaviours) {
            layer.machineBehaviours.back().push_back(prototype->Clone());
        }
        return static_cast<int>(layer.machines.size() - 1);
    };
    const int32_t layerHash = StringToHash(asset.name);
    // Adding the root first gives it index 0 even when it holds no state directly.
    machineIndex(&asset.stateMachine, layerHash);
    // Room for every state at once, so that no entry is moved while the list grows.
    const auto countStates = [](const AnimatorStateMachine& machine, const auto& self) -> size_t {
        // A machine with 3 states and one sub-machine of 2 counts 5.
        size_t count = machine.states.size();
        for (const auto& inner : machine.stateMachines) {
            count += self(*inner, self);
        }
        return count;
    };
    layer.states.reserve(countStates(asset.stateMachine, countStates));
    asset.stateMachine.ForEachState([&](const AnimatorState& state, const auto& chain) {
        StateEntry entry;
        // Points into the controller's own data, which m_bound keeps alive as long as the layers
        // exist.
        entry.state = &state;
        int32_t pathHash = layerHash;
        entry.machines.reserve(chain.size());
        for (const AnimatorStateMachine* machine : chain) {
            // The root is skipped because the layer's name already stands for it. For state "Run"
            // in sub-machine "Move" of layer "Base", the hash grows from "Base" over "Base.Move"
            // to "Base.Move.Run".
            if (machine != &asset.stateMachine) {
                pathHash = ContinueHash(ContinueHash(pathHash, "."), machine->name);
            }
            entry.machines.push_back(machineIndex(machine, pathHash));
        }
        entry.fullPathHash = ContinueHash(ContinueHash(pathHash, "."), state.name);
        entry.shortNameHash = state.nameHash();
        entry.tagHash = StringToHash(state.tag);
        if (state.speedParameterActive) {
            entry.speedParameter = m_parameterIndex.Find(StringToHash(state.speedParameter));
        }
        for (const auto& prototype : state.behaviours) {
            entry.behaviours.push_back(prototype->Clone());
        }
        layer.states.push_back(std::move(entry));
    });
    for (StateEntry& entry : layer.states) {
        // A state without behaviours of its own is still heard when a machine around it has some.
        entry.heard = !entry.behaviours.empty() ||
                      std::any_of(entry.machines.begin(), entry.machines.end(), [&layer](int machine) {
                          return !layer.machineBehaviours[static_cast<size_t>(machine)].empty();
                      });
    }
    // Transitions are resolved to indices into layer.states, so this has to wait until the list is
    // complete.
    BindTransitions(layerIndex);
}


void Animator::BindPose() {
    std::vector<std::string> posedBones;
    if (isHuman()) {
        for (int role = 0; role < static_cast<int>(HumanBodyBones::LastBone); ++role) {
            const std::string& name = m_avatar->BoneName(static_cast<HumanBodyBones>(role));
            // Roles the avatar has no bone for are left out.
            if (!name.empty()) {
                posedBones.push_back(name);
            }
        }
    }
    const std::vector<const AnimationClip*> clips = m_bound->animationClips();
    // A rig of the shape an animator of this controller already bound finds what that one found.
    if (!m_stepCaches) {
        // With step caches off, the shared result is neither read nor written.
        m_bindings.Bind(transform(), clips, m_bound->layers, posedBones);
    } else {
        if (!m_bound->bindCache) {
            m_bound->bindCache = std::make_shared<AnimatorBindCache>();
        }
        AnimatorBindCache& kept = *m_bound->bindCache;
        // On a miss the full search runs and its result is kept on the controller, where the next
        // animator using that controller can find it.
        if (!kept.Restore(m_bindings, transform(), clips, m_bound->layers, posedBones)) {
            m_bindings.Bind(transform(), clips, m_bound->layers, posedBones);
            kept.Keep(m_bindings, transform(), clips, m_bound->layers, posedBones);
        }
    }
    // Bone and property counts may differ after binding, so the pose is sized again and the
    // layers' remembered poses, laid out for the old bindings, are forgotten.
    m_pose.Reset(m_bindings.boneCount(), m_bindings.propertyCount());
    ForgetPoses();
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
        // A trigger always starts unset, even if its declaration carries a default of true.
        parameter.boolValue = declared.type == AnimatorControllerParameterType::Bool && declared.defaultBool;
        // The clock runs on instead of restarting, so a stamp taken before the reset cannot pass
        // for a current one. With the clock at 40, three parameters get 41, 42 and 43, and the
        // conditions' clock ends at 43.
        parameter.changed = ++m_parameterClock;
        const size_t index = m_parameters.size();
        // During BuildRuntime these marks are all still false, as the transitions are bound later;
        // on a reset at enable they carry over what that binding found.
        parameter.readByConditions = index < m_conditionParameters.size() && m_conditionParameters[index];
        m_parameters.push_back(parameter);
    }
    m_conditionClock = m_parameterClock;
}

// Playbacks are overwritten directly, without ExitState, so a reset is not a regular exit from the
// playing states.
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
        // The first layer ignores its asset's default weight.
        layer.weight = i == 0 ? 1.0f : asset.defaultWeight;
        layer.machineEntered = false;
        // The default state shows in the queries at once; it is entered on the first step.
        layer.current.state = layer.defaultState;
        // A layer without a default state stays inactive. Otherwise its clips and length are
        // worked out now, so queries made before the first step already have them.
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
    // Set after the nested-call check, so callbacks of the running step keep seeing its own time,
    // and before the next check, so it is updated even without a controller.
    m_stepTime = deltaTime;
    if (!m_initialized || !m_bound) {
        return;
    }
    if (m_bindPosePending) {
        m_bindPosePending = false;
        BindPose();
    }
    // From here until the depth drops again, a controller swap, an avatar change or a Rebind from
    // a callback is only noted.
    ++m_stepDepth;
    const std::shared_ptr<AnimatorController> keepAlive = m_bound;
    // Speed applies to the layers alone, while root motion gets the unscaled time. At speed 2, a
    // step of 0.02 s plays 0.04 s of animation and the root is still worked out over 0.02 s.
    const float scaled = deltaTime * m_speed;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        StepLayer(i, scaled);
    }
    // The pose needs the states and weights the layers have just reached. IK runs last, on a body
    // that root motion has already moved.
    EvaluatePose();
    EvaluateRootMotion(deltaTime);
    const std::vector<Ref<Behaviour>>& behaviours = Behaviours();
    MoveRoot(behaviours);
    RunIK(behaviours);
    --m_stepDepth;
    // A reset replaces the layers and behaviour copies the step was using, so it waits until the
    // last callback has returned.
    if (m_resetPending) {
        ApplyPendingReset();
    }
}


// ---------------------------------------------------------------------------------------------------
// Layer queries

std::string Animator::GetLayerName(int layerIndex) const {
    // An animator without a runtime has 0 layers, so this check also keeps LayerAsset from reading
    // a null m_bound.
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    return LayerAsset(static_cast<size_t>(layerIndex)).name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i) {
        // The match is exact, and of two layers with the same name the first wins.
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
    const StateEntry& entry = EntryOf(layerIndex, playback);
    const AnimatorState& state = *entry.state;
    info.fullPathHash = entry.fullPathHash;
    info.shortNameHash = entry.shortNameHash;
    info.tagHash = entry.tagHash;
    // Whole cycles are included: 2.25 means a quarter into the third cycle.
    info.normalizedTime = playback.normalizedTime;
    info.length = playback.length;
    // The state's own speed and the parameter's multiplier are reported apart; the animator's
    // speed is in neither.
    info.speed = state.speed;
    info.speedMultiplier = SpeedMultiplier(entry);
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

// Scales each clip's share in its state by the state's share in the fade; the layer's weight is
// not included. A clip of weight 0.6 in a current state at fade progress 0.25 is reported as 0.6 *
// 0.75 = 0.45.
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
    // Outside a transition the progress is 0, so the current state's clips keep their full
    // weights.
    return MakeClipInfo(layer.current, 1.0f - layer.transitionProgress());
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    const Layer& layer = m_layers[static_cast<size_t>(layerIndex)];
    return MakeClipInfo(layer.next, layer.transitionProgress());
}

}  // namespace engine::anim
