#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorBindings.h"
#include "engine/anim/AnimatorClipInfo.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameterIndex.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/AvatarIKHint.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/anim/IRootMotionReceiver.h"
#include "engine/anim/LookAtIK.h"
#include "engine/anim/RigidbodyRootMotion.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::anim {

// Plays an AnimatorController on its object: parameters, the layers' state machines, the blended pose
// of the bones and properties its clips name, root motion, and the IK pass. Bodies, vehicles and UI
// panels all use it. The animation module steps it in the frame, in the physics step or on unscaled time.
class Animator final : public Behaviour {
    ENGINE_COMPONENT(Animator)

public:
    Animator() = default;
    // Copies the settings; the copy binds and starts its state machines itself.
    Animator(const Animator& other);

    // The controller; setting another one (or none) resets the animator.
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return m_controller; }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<Avatar>& avatar() const { return m_avatar; }
    void SetAvatar(std::shared_ptr<Avatar> avatar);
    bool isHuman() const { return m_avatar && m_avatar->isHuman(); }
    // False until the object was first active with a controller.
    bool isInitialized() const { return m_initialized; }

    // With it, each step's root motion moves the object, through an IRootMotionReceiver on the object
    // when there is one, else through its Rigidbody when it has one (see RigidbodyRootMotion). A
    // behaviour of the object that overrides OnAnimatorMove takes the motion instead, every step and
    // whatever this flag says; deltaPosition and the rest are always there.
    bool applyRootMotion() const { return m_applyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode);
    // Multiplies the playback of every layer.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    // Without it, disabling the animator (or its object) forgets states and parameters.
    bool keepAnimatorStateOnDisable = false;

    // Parameters, by name or by StringToHash of the name. An unknown name or a parameter of another
    // kind is reported once in the log and otherwise ignored; reads of it give 0 / false.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t id, float value);
    // Moves the float towards value, critically damped over dampTime, for a step of deltaTime.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int32_t id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int32_t id) const;
    void SetInteger(std::string_view name, int32_t value);
    void SetInteger(int32_t id, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    int32_t GetInteger(int32_t id) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t id);
    bool HasParameter(int32_t id) const { return m_parameterIndex.Contains(id); }
    int parameterCount() const { return static_cast<int>(m_parameters.size()); }

    // Layers.
    int layerCount() const { return static_cast<int>(m_layers.size()); }
    std::string GetLayerName(int layerIndex) const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The state being faded in; a default record when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const;
    bool HasState(int layerIndex, int32_t stateHash) const;

    // Jumps to a state at once (layer -1: the first layer that has it); normalizedTime < 0 keeps the
    // current time when it is the playing state, and starts at 0 otherwise.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1.0f) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = -1.0f);
    // Fades into a state over a fraction of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1) {
        CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer);
    }
    void CrossFade(int32_t stateHash, float normalizedTransitionDuration, int layer = -1);
    // Leaves recorder playback. This animator records nothing, so there is never playback to stop
    // and it only keeps the callers' reset sequences as they are.
    void StopPlayback() {}

    // Finds the bones and properties again (after bones were re-parented or replaced) and starts over
    // from the default states, the parameters' defaults and the rest pose.
    void Rebind();
    // Advances the animator by deltaTime now, outside its update mode (editors, previews, tests).
    using Behaviour::Update;
    void Update(float deltaTime);

    // Root motion of the last step: in world space, per step and per second.
    const Vector3& deltaPosition() const { return m_deltaPosition; }
    const Quaternion& deltaRotation() const { return m_deltaRotation; }
    const Vector3& velocity() const { return m_velocity; }
    const Vector3& angularVelocity() const { return m_angularVelocity; }
    // Where the object stands once the last step's root motion is applied.
    const Vector3& rootPosition() const { return m_rootPosition; }
    const Quaternion& rootRotation() const { return m_rootRotation; }
    // Seconds of the last step, before the animator's speed: what OnAnimatorMove divides by.
    float updateDeltaTime() const { return m_stepTime; }

    // The humanoid bone of a role through the avatar; null without an avatar or that bone.
    Ref<Transform> GetBoneTransform(HumanBodyBones role) const;

    // IK, to be set in OnAnimatorIK: every weight goes back to 0 after each pass.
    void SetLookAtPosition(const Vector3& position) { m_lookAtPosition = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
    void SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = weight; }
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
    void SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = weight; }
    void SetIKHintPosition(AvatarIKHint hint, const Vector3& position) { Hint(hint).position = position; }
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight) { Hint(hint).weight = weight; }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    Vector3 GetIKHintPosition(AvatarIKHint hint) const { return Hint(hint).position; }
    float GetIKHintPositionWeight(AvatarIKHint hint) const { return Hint(hint).weight; }

    // With them off, each step tests every transition, weighs every blend tree and samples every track
    // afresh instead of keeping what cannot have changed since the last step. Both ways give the same
    // poses, states and events; the tests compare them.
    void SetStepCaches(bool enabled) { m_stepCaches = enabled; }
    bool stepCaches() const { return m_stepCaches; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationModule;

    struct Parameter {
        AnimatorControllerParameterType type;
        float floatValue = 0.0f;
        int32_t intValue = 0;
        bool boolValue = false;
        float dampVelocity = 0.0f;
        // The parameter clock when the value last changed: caches of what depends on it compare it.
        uint64_t changed = 0;
        // Some transition's conditions read it.
        bool readByConditions = false;
    };
    // What a list of transitions can take while no parameter its conditions read changes: the
    // transitions that pass every test but the exit time, in order. It holds for one source state
    // and one running transition (which is never taken again while it runs).
    struct TransitionCache {
        // The parameters the list's conditions read, each once, and their values when it was filled:
        // a value set away and back between two steps leaves the list as it was.
        std::vector<int> parameters;
        std::vector<Parameter> values;
        bool valid = false;
        uint64_t stamp = 0;
        int source = -1;
        const AnimatorStateTransition* running = nullptr;
        std::vector<uint32_t> candidates;
    };
    // A state playing on a layer.
    struct Playback {
        int state = -1;
        // OnStateEnter has run.
        bool entered = false;
        // Unwrapped: whole cycles since the state was entered (counting down when playing backwards).
        float normalizedTime = 0.0f;
        float previousNormalizedTime = 0.0f;
        // Seconds of one cycle at speed 1, from this step's clip weights.
        float length = 1.0f;
        std::vector<WeightedClip> clips;
        // The blend parameters the clips were weighed with (index and value bits): while they hold,
        // the clips and the length are what weighing again would give.
        std::vector<std::pair<int, uint32_t>> clipInputs;
        bool clipsKnown = false;
        // Per clip, where its root motion's last sample ended.
        std::vector<AnimationClip::RootSample> rootSamples;
        bool active() const { return state >= 0; }
    };
    // A transition with its names resolved when the layer is bound, so a step compares indices.
    struct BoundTransition {
        const AnimatorStateTransition* transition = nullptr;
        // The state it enters (the layer's default for an exit), or -1: it is never taken.
        int destination = -1;
        // Per condition, in order: the parameter's index, or -1 when the controller has none of that name.
        std::vector<int> parameters;
    };
    struct StateEntry {
        const AnimatorState* state = nullptr;
        std::vector<BoundTransition> transitions;
        TransitionCache transitionCache;
        int32_t shortNameHash = 0;
        int32_t tagHash = 0;
        // Index of the float parameter that multiplies the speed, or -1.
        int speedParameter = -1;
        // Indices into the layer's machines of those that hold the state, the layer's own first.
        std::vector<int> machines;
        // StringToHash of "Layer.Sub.State".
        int32_t fullPathHash = 0;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
        // Some behaviour, of the state or of a machine that holds it, hears of the state's steps.
        bool heard = false;
    };
    struct Layer {
        Playback current;
        Playback next;
        const AnimatorStateTransition* transition = nullptr;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        float weight = 1.0f;
        bool machineEntered = false;
        // Every state of the layer, its sub-machines' included; playbacks index into it.
        std::vector<StateEntry> states;
        std::vector<BoundTransition> anyState;
        TransitionCache anyStateCache;
        // Where the layer's machine is entered, or -1.
        int defaultState = -1;
        // The layer's machine first, then its sub-machines, with the animator's own copies of their
        // behaviour prototypes.
        std::vector<const AnimatorStateMachine*> machines;
        std::vector<int32_t> machinePathHashes;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> machineBehaviours;
        // The pose the layer showed when a transition was cut into: it fades out in place of the
        // current state's own pose, so an interruption never jumps.
        AnimatorPose frozen;
        bool hasFrozen = false;
        // The layer's pose of the last step and what it was made of, when that can only give the
        // same pose again: one state, no fade, clips that hold one pose at every time.
        AnimatorPose pose;
        std::vector<WeightedClip> poseClips;
        bool poseHeld = false;
        // A held pose of a later layer that blending leaves the result unchanged by.
        bool poseSilent = false;
        // The weight the layer was last blended into the result with.
        float blendedWeight = 0.0f;
        float transitionProgress() const;
    };
    struct IKGoalState {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct IKHintState {
        Vector3 position;
        float weight = 0.0f;
    };

    // Set-up.
    void Initialize();
    void BuildRuntime();
    const AnimatorControllerLayer& LayerAsset(size_t layerIndex) const { return m_bound->layers[layerIndex]; }
    void BindPose();
    void ResetParameters();
    void ResetLayers();
    bool Stepping() const { return m_stepDepth > 0; }
    void ApplyPendingReset();

    // The step: state machines, pose, root motion, IK.
    void Advance(float deltaTime);
    void StepLayer(size_t layerIndex, float deltaTime);
    void AdvancePlayback(const StateEntry& entry, Playback& playback, float deltaTime) const;
    void RefreshClips(const AnimatorState& state, Playback& playback) const;
    bool ClipInputsHold(const Playback& playback) const;
    bool TryTransitions(size_t layerIndex);
    bool TryList(size_t layerIndex, const std::vector<BoundTransition>& transitions, TransitionCache& cache,
                 const Playback& source, bool anyState);
    // Whether a transition passes every test but its exit time, from `source` while `running` runs.
    bool Eligible(const BoundTransition& bound, const Playback& source, const AnimatorStateTransition* running,
                  bool anyState) const;
    bool CacheHolds(TransitionCache& cache, const Playback& source, const AnimatorStateTransition* running) const;
    static bool SameValue(const Parameter& a, const Parameter& b);
    void FillCache(const std::vector<BoundTransition>& transitions, TransitionCache& cache, const Playback& source,
                   const AnimatorStateTransition* running, bool anyState) const;
    static void CollectParameters(const std::vector<BoundTransition>& transitions, TransitionCache& cache);
    void MarkConditionParameters(const TransitionCache& cache);
    bool ConditionsHold(const BoundTransition& bound) const;
    bool ExitTimeReached(const AnimatorStateTransition& transition, const Playback& source,
                         bool looping) const;
    void ConsumeTriggers(const BoundTransition& bound);
    void StartTransition(size_t layerIndex, const BoundTransition& bound, const Playback& source);
    void StartTransitionTo(size_t layerIndex, int state, float duration, float offset,
                           const AnimatorStateTransition* transition);
    void FinishTransition(size_t layerIndex);
    void BuildLayer(size_t layerIndex);
    // Resolves the layer's transitions to state and parameter indices, once, when it is bound.
    void BindTransitions(size_t layerIndex);
    BoundTransition Bind(size_t layerIndex, const AnimatorStateTransition& transition) const;
    // The state a transition to a state or sub-machine of this name lands in, or -1.
    int EntryState(size_t layerIndex, const std::string& destination) const;
    // OnStateMachineEnter for the machines that hold `to` but not `from` (-1: every one that holds `to`).
    void EnterMachines(size_t layerIndex, int from, int to);
    void EnterState(size_t layerIndex, Playback& playback, int state, float normalizedTime);
    void ExitState(size_t layerIndex, Playback& playback);
    void FireEvents(const Playback& playback, const AnimatorState& state);
    // Calls `call` on the behaviours of the layer's state machine, then on those of the state.
    template <class F>
    void ForEachStateBehaviour(size_t layerIndex, int state, F&& call);
    float StateSpeed(const StateEntry& entry) const;
    float SpeedMultiplier(const StateEntry& entry) const;
    AnimatorStateInfo MakeInfo(size_t layerIndex, const Playback& playback) const;
    std::vector<AnimatorClipInfo> MakeClipInfo(const Playback& playback, float weight) const;
    const AnimatorState* StateOf(size_t layerIndex, const Playback& playback) const;
    const StateEntry& EntryOf(size_t layerIndex, const Playback& playback) const;
    // The state of a layer with this short-name or full-path hash, or -1.
    int FindState(size_t layerIndex, int32_t stateHash) const;
    // The first layer that has the state (or `layer` itself when it has it), or -1.
    int LayerWithState(int32_t stateHash, int layer) const;

    void EvaluatePose();
    // Whether the layer shows a pose that time alone does not change, and whether it is the one it
    // showed in the last step.
    bool LayerHoldsStill(const Layer& layer) const;
    bool LayerPoseKept(const Layer& layer) const;
    void ForgetPoses();
    void AccumulateLayer(size_t layerIndex, AnimatorPose& pose) const;
    void FreezePose(size_t layerIndex);
    void AccumulatePlayback(size_t layerIndex, const Playback& playback, float weight,
                            AnimatorPose& pose) const;
    void EvaluateRootMotion(float deltaTime);
    void AccumulateRoot(size_t layerIndex, Playback& playback, float weight, Vector3& position, float& yaw);
    // The object's behaviours, its root-motion receiver and its body, looked up again only after
    // components joined or left an object.
    const std::vector<Ref<Behaviour>>& Behaviours();
    // The behaviours other than this one that take OnAnimatorMove and OnAnimatorIK, or are not yet
    // known not to: made again after the object's behaviours change or one is found not to.
    void KnowReceivers(const std::vector<Ref<Behaviour>>& behaviours);
    void MoveRoot(const std::vector<Ref<Behaviour>>& behaviours);
    void RunIK(const std::vector<Ref<Behaviour>>& behaviours);
    void SolveIK();
    void SolveLimb(HumanBodyBones upper, HumanBodyBones middle, HumanBodyBones end, AvatarIKGoal goal,
                   AvatarIKHint hint);
    Transform* Bone(HumanBodyBones role) const;

    // Parameters; `name` only words the warning about a missing one.
    Parameter* FindParameter(int32_t id, AnimatorControllerParameterType type, std::string_view name);
    const Parameter* FindParameter(int32_t id, AnimatorControllerParameterType type,
                                   std::string_view name) const;
    void ReportParameter(int32_t id, std::string_view name, const char* problem) const;
    // The warning for an id that names no parameter, or one of another kind.
    void ReportMissing(int32_t id, AnimatorControllerParameterType type, std::string_view name, bool exists) const;
    // Writes a value, moving the parameter clock when it changes.
    void Store(Parameter& parameter, float value);
    void Store(Parameter& parameter, int32_t value);
    void Store(Parameter& parameter, bool value);
    // Moves the parameter clock for a value just changed, and the conditions' clock if they read it.
    void MarkChanged(Parameter& parameter);
    // What a blend tree or a speed reads of a parameter: an int counts as a float.
    static float ParameterValue(const Parameter& parameter) {
        return parameter.type == AnimatorControllerParameterType::Int ? static_cast<float>(parameter.intValue)
                                                                      : parameter.floatValue;
    }
    void CallClipEvent(const std::string& functionName);

    IKGoalState& Goal(AvatarIKGoal goal) { return m_goals[static_cast<size_t>(goal)]; }
    const IKGoalState& Goal(AvatarIKGoal goal) const { return m_goals[static_cast<size_t>(goal)]; }
    IKHintState& Hint(AvatarIKHint hint) { return m_hints[static_cast<size_t>(hint)]; }
    const IKHintState& Hint(AvatarIKHint hint) const { return m_hints[static_cast<size_t>(hint)]; }

    // Settings, copied with the component.
    std::shared_ptr<AnimatorController> m_controller;
    std::shared_ptr<Avatar> m_avatar;
    bool m_applyRootMotion = true;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    float m_speed = 1.0f;

    // Runtime, made when the animator first runs.
    // The controller the runtime was built from; it stays alive through a step that swaps controllers.
    std::shared_ptr<AnimatorController> m_bound;
    bool m_initialized = false;
    bool m_resetOnEnable = false;
    bool m_resetPending = false;
    bool m_restPosePending = false;
    bool m_bindPosePending = false;
    int m_stepDepth = 0;
    bool m_stepCaches = true;
    // Advances at every change of a parameter's value.
    uint64_t m_parameterClock = 0;
    // The parameter clock at the last change of a parameter that conditions read: while a list of
    // transitions was checked after it, none of the values the list reads can have changed.
    uint64_t m_conditionClock = 0;
    // Per parameter of the controller: whether some transition's conditions read it.
    std::vector<bool> m_conditionParameters;
    std::vector<Parameter> m_parameters;
    AnimatorParameterIndex m_parameterIndex;
    mutable std::unordered_set<int32_t> m_reported;
    std::unordered_set<std::string> m_reportedEvents;
    std::vector<std::string> m_dueEvents;
    std::vector<Ref<Behaviour>> m_behaviours;
    Ref<IRootMotionReceiver> m_rootReceiver;
    Ref<physics::Rigidbody> m_rootBody;
    uint64_t m_behavioursVersion = 0;
    bool m_behavioursKnown = false;
    std::vector<Ref<Behaviour>> m_moveReceivers;
    std::vector<Ref<Behaviour>> m_ikReceivers;
    bool m_receiversKnown = false;
    std::vector<Layer> m_layers;
    AnimatorBindings m_bindings;
    AnimatorPose m_pose;
    // The result holds the blend of the layers' last poses with their weights.
    bool m_poseBlended = false;
    mutable std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::LastBone)> m_boneCache;

    Vector3 m_deltaPosition;
    Quaternion m_deltaRotation = Quaternion::identity();
    // The yaw m_deltaRotation was made from, once it has been.
    bool m_deltaRotationKnown = false;
    uint32_t m_deltaRotationYaw = 0;
    // What the last step's root motion was worked out from, bit for bit.
    struct RootStep {
        Quaternion rotation;
        Vector3 local;
        float yaw = 0.0f;
        float deltaTime = 0.0f;
    };
    static_assert(sizeof(RootStep) == sizeof(float) * 9, "compared byte for byte");
    RootStep m_rootStep;
    bool m_rootStepKnown = false;
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
    Vector3 m_rootPosition;
    Quaternion m_rootRotation = Quaternion::identity();
    float m_stepTime = 0.0f;
    RigidbodyRootMotion m_bodyMotion;

    Vector3 m_lookAtPosition;
    LookAtIK::Weights m_lookAt;
    LookAtIK::Memo m_lookAtMemo;
    std::array<IKGoalState, 4> m_goals{};
    std::array<IKHintState, 4> m_hints{};
};

}  // namespace engine::anim
