/*
 * Builds a mech's whole animator controller in code from the part names and hull height in a
 * MechRig. Pose, Rise and Stride make clips by keying the hull's height and the pitch of hips and
 * knees; TurnStep and Locomotion build on those, and MechWalkerController puts the results in
 * states and wires the transitions. Each clip keys the hull, both hip lists and the knees, so no
 * state inherits a joint's pose from the one before. Travel and turning come from the root
 * velocity of the Stride clips, not from position keys.
 */
#include "content/animators/MechWalker.h"

#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/BlendTree.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace content {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::anim::AnimationClip;
using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorStateMachine;
using engine::anim::BlendTree;
using engine::anim::BlendTreeType;
using engine::anim::PositionKey;
using engine::anim::RotationKey;

// Degrees.
constexpr float kStrideSwing = 25.0f;
// The smaller swing, shared by walking back, turning on the spot and the single turn steps.
constexpr float kStepSwing = 10.0f;
// Knees and hips bend in opposite senses, so the legs fold as the hull drops by kMechSitDrop.
constexpr float kSitKnee = 70.0f;
constexpr float kSitHip = -35.0f;
// Metres the hull sinks in the shooting pose, unlike the angles above.
constexpr float kShootDip = 0.3f;

Quaternion Pitch(float degrees) {
    return Quaternion::Euler(degrees, 0.0f, 0.0f);
}

// The pose of a mech at a height with its hips and knees bent as given, held over the clip.
void Hold(AnimationClip& clip, const MechRig& rig, float hullDrop, float hip, float knee) {
    // A single key at time 0 fixes the value for the whole clip. The hull's x and z are keyed to 0
    // as well, so the rig must have it centred on its parent.
    clip.SetPositionKeys(rig.hull, {{0.0f, Vector3(0.0f, rig.hullHeight - hullDrop, 0.0f)}});
    for (const auto* side : {&rig.leftHips, &rig.rightHips})
        for (const std::string& leg : *side)
            clip.SetRotationKeys(leg, {{0.0f, Pitch(hip)}});
    for (const std::string& joint : rig.knees)
        clip.SetRotationKeys(joint, {{0.0f, Pitch(knee)}});
}

// A looping one-second clip of a still pose. It sets no root velocity, so it does not carry the
// mech anywhere.
std::shared_ptr<AnimationClip> Pose(const std::string& name, const MechRig& rig, float hullDrop, float hip,
                                    float knee) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    Hold(*clip, rig, hullDrop, hip, knee);
    return clip;
}

// From sitting to standing (rising) or back.
std::shared_ptr<AnimationClip> Rise(const std::string& name, const MechRig& rig, bool up) {
    auto clip = std::make_shared<AnimationClip>(name, kMechRiseSeconds, false);
    // Both weigh the sitting pose: rising goes from 1 to 0, sitting down from 0 to 1. With a hull
    // height of 3, rising lifts the hull from 1.8 to 3 while the hips go from -35 to 0 degrees and
    // the knees from 70 to 0. The ends match the Sitting pose and the Idle pose, so the instant
    // switches after these clips do not jump.
    const float from = up ? 1.0f : 0.0f;
    const float to = 1.0f - from;
    const float end = kMechRiseSeconds;
    clip->SetPositionKeys(rig.hull, {{0.0f, Vector3(0.0f, rig.hullHeight - kMechSitDrop * from, 0.0f)},
                                     {end, Vector3(0.0f, rig.hullHeight - kMechSitDrop * to, 0.0f)}});
    for (const auto* side : {&rig.leftHips, &rig.rightHips})
        for (const std::string& leg : *side)
            clip->SetRotationKeys(leg, {{0.0f, Pitch(kSitHip * from)}, {end, Pitch(kSitHip * to)}});
    for (const std::string& joint : rig.knees)
        clip->SetRotationKeys(joint, {{0.0f, Pitch(kSitKnee * from)}, {end, Pitch(kSitKnee * to)}});
    return clip;
}

// Legs swinging in turn over a cycle, with the root moving as given.
std::shared_ptr<AnimationClip> Stride(const std::string& name, const MechRig& rig, float seconds, float swing,
                                      const Vector3& velocity, float degreesPerSecond) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, true);
    clip->SetPositionKeys(rig.hull, {{0.0f, Vector3(0.0f, rig.hullHeight, 0.0f)}});
    // The first and last keys are equal, so the loop has no seam. For the walk, the left hips go
    // 25, -25, 25 degrees at 0, 0.6 and 1.2 seconds; the right hips get the negated swing and are
    // always half a cycle apart.
    const auto swingKeys = [seconds](float amplitude) {
        return std::vector<RotationKey>{{0.0f, Pitch(amplitude)},
                                        {seconds * 0.5f, Pitch(-amplitude)},
                                        {seconds, Pitch(amplitude)}};
    };
    for (const std::string& leg : rig.leftHips)
        clip->SetRotationKeys(leg, swingKeys(swing));
    for (const std::string& leg : rig.rightHips)
        clip->SetRotationKeys(leg, swingKeys(-swing));
    for (const std::string& joint : rig.knees)
        clip->SetRotationKeys(joint, {{0.0f, Pitch(0.0f)}});
    clip->SetRootVelocity(velocity, degreesPerSecond);
    return clip;
}

// One turn step: the legs step round while the root turns by `degrees` over the clip.
std::shared_ptr<AnimationClip> TurnStep(const std::string& name, const MechRig& rig, float seconds,
                                        float degrees) {
    // Spreads the turn evenly over the clip: 90 degrees in 1.2 seconds is 75 a second, 180 in 2
    // seconds is 90, and a negative angle turns the other way. Stride makes looping clips, so the
    // loop is switched off to make one pass one turn.
    auto clip = Stride(name, rig, seconds, kStepSwing, Vector3::zero(), degrees / seconds);
    clip->loop = false;
    return clip;
}

// Idle sits at the centre of the Turn and Forward plane, with a stride at 1 and -1 on each axis.
// Values between them mix the neighbouring clips, so a light push on Forward walks more slowly
// than kMechWalkSpeed.
std::shared_ptr<BlendTree> Locomotion(const MechRig& rig) {
    auto tree = std::make_shared<BlendTree>("Locomotion");
    tree->blendType = BlendTreeType::FreeformCartesian2D;
    tree->blendParameter = "Turn";
    tree->blendParameterY = "Forward";
    // The model faces its local backward axis: walking forward moves the root along -Z.
    tree->AddChild(Pose("Idle", rig, 0.0f, 0.0f, 0.0f), Vector2(0.0f, 0.0f));
    tree->AddChild(Stride("Walk", rig, 1.2f, kStrideSwing, Vector3(0.0f, 0.0f, -kMechWalkSpeed), 0.0f),
                   Vector2(0.0f, 1.0f));
    tree->AddChild(Stride("WalkBack", rig, 1.4f, kStepSwing, Vector3(0.0f, 0.0f, kMechWalkBackSpeed), 0.0f),
                   Vector2(0.0f, -1.0f));
    tree->AddChild(Stride("TurnRight", rig, 1.2f, kStepSwing, Vector3::zero(), kMechTurnRate), Vector2(1.0f, 0.0f));
    tree->AddChild(Stride("TurnLeft", rig, 1.2f, kStepSwing, Vector3::zero(), -kMechTurnRate), Vector2(-1.0f, 0.0f));
    return tree;
}

void Instant(engine::anim::AnimatorStateTransition& transition) {
    transition.duration = 0.0f;
}

// Leaves the state once its clip has played through: the exit time is a fraction of the clip, so 1
// is its end. No condition is added, so the time alone decides.
void AfterClip(engine::anim::AnimatorState& state, const std::string& to) {
    auto& out = state.AddTransition(to);
    out.hasExitTime = true;
    out.exitTime = 1.0f;
    Instant(out);
}

// Lets a trigger interrupt whichever state is playing. Ruling out a transition to itself keeps a
// repeated trigger from restarting a rise or sit-down that is under way.
void FromAnyState(AnimatorStateMachine& machine, const std::string& state, const char* trigger) {
    auto& in = machine.AddAnyStateTransition(state);
    in.canTransitionToSelf = false;
    in.duration = 0.2f;
    in.AddCondition(AnimatorConditionMode::If, 0.0f, trigger);
}

}  // namespace

std::shared_ptr<engine::anim::AnimatorController> MechWalkerController(const MechRig& rig) {
    using engine::anim::AnimatorControllerParameterType;
    auto controller = std::make_shared<engine::anim::AnimatorController>("MechWalker");
    controller->AddParameter("Forward", AnimatorControllerParameterType::Float);
    controller->AddParameter("Turn", AnimatorControllerParameterType::Float);
    for (const char* trigger : {"Up", "Down", "Right90", "Left90", "Turn180"})
        controller->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    controller->AddParameter("MakeShoot", AnimatorControllerParameterType::Bool);
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    machine.AddState("Sitting", Pose("Sitting", rig, kMechSitDrop, kSitHip, kSitKnee));
    // These references are used after more states are added, so AddState must leave earlier states
    // where they are.
    auto& standUp = machine.AddState("StandUp", Rise("StandUp", rig, true));
    auto& sitDown = machine.AddState("SitDown", Rise("SitDown", rig, false));
    auto& locomotion = machine.AddState("Locomotion", Locomotion(rig));
    auto& shoot = machine.AddState("Shoot", Pose("Shoot", rig, kShootDip, -10.0f, 20.0f));
    machine.defaultState = "Sitting";
    FromAnyState(machine, "StandUp", "Up");
    FromAnyState(machine, "SitDown", "Down");
    AfterClip(standUp, "Locomotion");
    AfterClip(sitDown, "Sitting");
    // Each name serves as trigger, state and clip, so a new entry must also join the trigger list
    // above. The steps leave from Locomotion alone, so a sitting or shooting mech does not begin
    // one.
    const std::pair<const char*, float> steps[] = {{"Right90", 90.0f}, {"Left90", -90.0f}, {"Turn180", 180.0f}};
    for (const auto& [trigger, degrees] : steps) {
        // The exact comparison holds because the angle comes unchanged from the table.
        const float seconds = degrees == 180.0f ? kMechTurn180Seconds : kMechTurn90Seconds;
        auto& step = machine.AddState(trigger, TurnStep(trigger, rig, seconds, degrees));
        auto& in = locomotion.AddTransition(trigger);
        Instant(in);
        in.AddCondition(AnimatorConditionMode::If, 0.0f, trigger);
        AfterClip(step, "Locomotion");
    }
    // The two transitions test the same bool in opposite ways, so they cannot both hold and the
    // pose lasts as long as the flag is set.
    auto& aim = locomotion.AddTransition("Shoot");
    aim.duration = 0.2f;
    aim.AddCondition(AnimatorConditionMode::If, 0.0f, "MakeShoot");
    auto& relax = shoot.AddTransition("Locomotion");
    relax.duration = 0.2f;
    relax.AddCondition(AnimatorConditionMode::IfNot, 0.0f, "MakeShoot");
    // Comes last, when the states and parameters that transitions name by string are all in place.
    controller->Validate();
    return controller;
}

}  // namespace content
