/*
 * Assembles the animator state graph of the humanoid body in code, with clips generated on the
 * spot from a limb, a height, a length and a root velocity. Parameters are declared first, then a
 * base layer gets locomotion, melee, and the climbing, rope, flight and vehicle states, and a
 * masked second layer plays shooting, reloading and scanning over it. States, transitions and
 * conditions refer to each other by name strings, so a renamed state or parameter must change
 * everywhere it is quoted. The state name functions give code outside the graph the same names the
 * builder used. Validation comes last, once every name has its target.
 */
#include "content/animators/HumanoidController.h"

#include <utility>
#include <vector>

#include "content/animators/HumanoidClipGenerator.h"
#include "content/animators/MeleeStrikes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/anim/BlendTree.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/character/animation/ShootingAssistant.h"

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::anim::AnimationClip;
using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorControllerParameterType;
using engine::anim::AnimatorState;
using engine::anim::AnimatorStateMachine;
using engine::anim::AnimatorStateTransition;
using engine::anim::BlendTree;
using engine::anim::BlendTreeType;
using MeleeKind = Game::Weapons::MeleeWeapon::MeleeWeaponType;
using Game::Weapons::RangedWeaponType;

// The weapon kinds that get a full set of strike states. A kind left out here has no melee states,
// even though MeleeKindName may still give it a name.
constexpr MeleeKind kMeleeKinds[] = {MeleeKind::Hand, MeleeKind::Knife, MeleeKind::DoubleHand,
                                     MeleeKind::BattleAxe};

// Ties a weapon kind to the suffix of its state names: Pistol gives "ShootPistol" and
// "ReloadPistol".
struct RangedKindName {
    RangedWeaponType kind;
    const char* name;
};
// Drives both the creation of the upper body states and the name lookups, so the two can't drift
// apart. RangedWeaponType::None has no entry and therefore no states.
constexpr RangedKindName kRangedKinds[] = {
    {RangedWeaponType::Pistol, "Pistol"},
    {RangedWeaponType::Revolver, "Revolver"},
    {RangedWeaponType::Shotgun, "Shotgun"},
    {RangedWeaponType::SemiRiffle, "SemiRiffle"},
    {RangedWeaponType::AssaultRifle, "AssaultRifle"},
    {RangedWeaponType::Launcher, "Launcher"},
    {RangedWeaponType::Lasergun, "Lasergun"},
    {RangedWeaponType::RocketLauncher, "RocketLauncher"},
    {RangedWeaponType::Minigun, "Minigun"},
    {RangedWeaponType::FireEyes, "FireEyes"},
};

// A value outside the four cases falls through to "Hand", so the result is never null.
const char* MeleeKindName(MeleeKind kind) {
    switch (kind) {
        case MeleeKind::Hand:
            return "Hand";
        case MeleeKind::Knife:
            return "Knife";
        case MeleeKind::DoubleHand:
            return "DoubleHand";
        case MeleeKind::BattleAxe:
            return "BattleAxe";
    }
    return "Hand";
}

// Every parameter that the animation controller and its later stages (vaults, climbing, rope, superfly,
// vehicles, abilities, the shooting assistant) set.
void AddParameters(engine::anim::AnimatorController& controller) {
    // These feed the blend trees: "Turn" and "Forward" on the ground, "StrafeDir" with "Forward"
    // when aiming or on a wall, "JumpLeg" and "Jump" in the air.
    for (const char* name : {"Forward", "Turn", "Jump", "JumpLeg", "StrafeDir"}) {
        controller.AddParameter(name, AnimatorControllerParameterType::Float);
    }
    // Used as speed factors of the melee, Grounded and shooting states, so they start at the
    // neutral 1 and those states play at their own pace until something writes another value.
    for (const char* name : {"MeleeWeaponAttackSpeed", "GroundedSpeedMultiplier", "ShootSpeed"}) {
        controller.AddParameter(name, AnimatorControllerParameterType::Float).defaultFloat = 1.0f;
    }
    // The melee and ranged conditions compare these for equality with enum values cast to float,
    // so the setter must store the enum's own integer value.
    for (const char* name : {"Melee", "MeleeWeaponType", "RangedWeaponType", "VehicleType"}) {
        controller.AddParameter(name, AnimatorControllerParameterType::Int);
    }
    // No ranged weapon in hand until the controller says so.
    controller
        .parameters[static_cast<size_t>(
            controller.IndexOfParameter(engine::anim::StringToHash("RangedWeaponType")))]
        .defaultInt = static_cast<int32_t>(RangedWeaponType::None);
    // "JumpOut" is a bool because it qualifies the "GetOut" trigger rather than starting anything
    // itself. "Flying" belongs to the rope state and "IsFlying" to the Fly state; they aren't
    // interchangeable.
    for (const char* name : {"Crouch",
                             "OnGround",
                             "Strafe",
                             "Sprint",
                             "DoMelee",
                             "DoSmash",
                             "RangedWeaponShoot",
                             "RangedWeaponRecharge",
                             "IsMoving",
                             "NearWall",
                             "IsOnWater",
                             "Flying",
                             "Gliding",
                             "IsFlying",
                             "UseSuperheroLandings",
                             "ForceGet",
                             "JumpOut",
                             "DeadInCar",
                             "CharacterLeftFromVehicle",
                             "Scanning"}) {
        controller.AddParameter(name, AnimatorControllerParameterType::Bool);
    }
    // Several of these share their name with the state they start, such as "ClimbLow" and "GetIn";
    // AddLaterStages relies on that for the two vaults by using one string for both.
    for (const char* name : {"Reset", "Die", "ClimbLow", "ClimbMedium", "GetIn", "GetOut", "StartInCar",
                             "ShootRopeFly", "ShootRopeDrag", "RopeFail", "DoAbility"}) {
        controller.AddParameter(name, AnimatorControllerParameterType::Trigger);
    }
}

// The swing goes in as the clip's height, from 0 to 1. The thighs swing by 20 + 35 * swing
// degrees, so 0 is still a walk at 20, 0.6 gives 41 and 1 gives 55.
std::shared_ptr<AnimationClip> Stride(const char* name, float swing, float length, const Vector3& velocity) {
    return GenerateClip({name, ClipLimb::Stride, ClipSide::Both, swing, length, velocity, true, true});
}

// A crouch of 1 pitches the thighs by -50 degrees, bends the shins by 100 and lowers the hips by
// 0.3 m; smaller values scale all three. The zero velocity is still applied as root motion, which
// keeps the body standing in place.
std::shared_ptr<AnimationClip> StandingPose(const char* name, float crouch, float length = 1.0f,
                                            bool loop = true) {
    return GenerateClip({name, ClipLimb::Pose, ClipSide::Both, crouch, length, Vector3::zero(), loop, true});
}

// Held in the air: physics moves the body there, so these clips carry no root motion.
std::shared_ptr<AnimationClip> AirPose(const char* name, float crouch, float length = 1.0f,
                                       bool loop = true) {
    // With the last flag false GenerateClip doesn't set a root velocity at all, so the zero vector
    // here is just a filler.
    return GenerateClip({name, ClipLimb::Pose, ClipSide::Both, crouch, length, Vector3::zero(), loop, false});
}

// Two scales meet here: a child's position is in units of the "Turn" and "Forward" parameters,
// while its clip's root velocity is in metres per second. Changing a speed constant doesn't move
// the point at which that gait is reached, and the reverse.
std::shared_ptr<BlendTree> Grounded() {
    auto tree = std::make_shared<BlendTree>("Grounded");
    tree->blendType = BlendTreeType::FreeformCartesian2D;
    tree->blendParameter = "Turn";
    tree->blendParameterY = "Forward";
    tree->AddChild(StandingPose("Idle", 0.0f, 2.0f), Vector2(0.0f, 0.0f));
    // The turn clips are a slight crouch with no root velocity, and the generator gives them no
    // root rotation, so the turning of the body has to come from elsewhere.
    tree->AddChild(StandingPose("TurnLeft", 0.1f), Vector2(-1.0f, 0.0f));
    tree->AddChild(StandingPose("TurnRight", 0.1f), Vector2(1.0f, 0.0f));
    tree->AddChild(Stride("Walk", 0.0f, 1.0f, {0.0f, 0.0f, HumanoidSpeeds::Walk}),
                   Vector2(0.0f, HumanoidSpeeds::WalkForward));
    tree->AddChild(Stride("Run", 0.6f, 0.7f, {0.0f, 0.0f, HumanoidSpeeds::Run}),
                   Vector2(0.0f, HumanoidSpeeds::RunForward));
    tree->AddChild(Stride("Sprint", 1.0f, 0.55f, {0.0f, 0.0f, HumanoidSpeeds::Sprint}),
                   Vector2(0.0f, HumanoidSpeeds::SprintForward));
    // The single backward clip sits at the full run mark, so a smaller negative "Forward" mixes it
    // with Idle and backs up more slowly.
    tree->AddChild(Stride("WalkBack", 0.0f, 1.0f, {0.0f, 0.0f, -HumanoidSpeeds::Backwards}),
                   Vector2(0.0f, -HumanoidSpeeds::RunForward));
    return tree;
}

// Four moves of equal speed around an aiming idle. They sit at RunForward on both axes, so
// "StrafeDir" must be on the same scale as "Forward"; a value of 1 means full deflection only if
// RunForward is 1.
std::shared_ptr<BlendTree> Strafing() {
    auto tree = std::make_shared<BlendTree>("Strafe");
    tree->blendType = BlendTreeType::FreeformCartesian2D;
    tree->blendParameter = "StrafeDir";
    tree->blendParameterY = "Forward";
    const float full = HumanoidSpeeds::RunForward;
    tree->AddChild(StandingPose("AimIdle", 0.05f), Vector2(0.0f, 0.0f));
    tree->AddChild(Stride("AimForward", 0.2f, 0.9f, {0.0f, 0.0f, HumanoidSpeeds::Strafe}),
                   Vector2(0.0f, full));
    tree->AddChild(Stride("AimBack", 0.2f, 0.9f, {0.0f, 0.0f, -HumanoidSpeeds::Strafe}),
                   Vector2(0.0f, -full));
    tree->AddChild(Stride("StrafeLeft", 0.2f, 0.9f, {-HumanoidSpeeds::Strafe, 0.0f, 0.0f}),
                   Vector2(-full, 0.0f));
    tree->AddChild(Stride("StrafeRight", 0.2f, 0.9f, {HumanoidSpeeds::Strafe, 0.0f, 0.0f}),
                   Vector2(full, 0.0f));
    return tree;
}

// On a wall the stick climbs: forward is up, sideways along the wall. The body's controller presses it
// into the wall itself.
std::shared_ptr<BlendTree> WallClimbing() {
    // The marks here are at 1 and -1 on both axes, not at RunForward as in Strafing.
    auto tree = std::make_shared<BlendTree>("WallClimb");
    tree->blendType = BlendTreeType::FreeformCartesian2D;
    tree->blendParameter = "StrafeDir";
    tree->blendParameterY = "Forward";
    // The velocity alone shapes the clip: zero gives the still hang, a negative y plays the stroke
    // backwards, and a larger x leans the reach sideways. The stroke count is speed * 1.2 s / 1.2
    // m, rounded and at least 1, so a speed of 2 would give two cycles per clip.
    const auto climb = [](const char* name, const Vector3& velocity) {
        return GenerateClip({name, ClipLimb::Climb, ClipSide::Both, 0.0f, 1.2f, velocity, true, true});
    };
    tree->AddChild(climb("WallHang", Vector3::zero()), Vector2(0.0f, 0.0f));
    tree->AddChild(climb("WallClimbUp", {0.0f, HumanoidSpeeds::WallClimb, 0.0f}), Vector2(0.0f, 1.0f));
    tree->AddChild(climb("WallClimbDown", {0.0f, -HumanoidSpeeds::WallClimb, 0.0f}), Vector2(0.0f, -1.0f));
    tree->AddChild(climb("WallClimbLeft", {-HumanoidSpeeds::WallClimb, 0.0f, 0.0f}), Vector2(-1.0f, 0.0f));
    tree->AddChild(climb("WallClimbRight", {HumanoidSpeeds::WallClimb, 0.0f, 0.0f}), Vector2(1.0f, 0.0f));
    return tree;
}

// A tree along one axis: its children are placed by a single "Forward" threshold. The walk is
// reached at RunForward, the same input that gives a full run when upright.
std::shared_ptr<BlendTree> Crouching() {
    auto tree = std::make_shared<BlendTree>("Crouching");
    tree->blendParameter = "Forward";
    tree->AddChild(StandingPose("CrouchIdle", 1.0f), 0.0f);
    tree->AddChild(Stride("CrouchWalk", 0.1f, 1.2f, {0.0f, 0.0f, HumanoidSpeeds::Crouch}),
                   HumanoidSpeeds::RunForward);
    return tree;
}

// Rising or falling by the vertical speed, the leading leg by "JumpLeg".
std::shared_ptr<BlendTree> Airborne() {
    auto tree = std::make_shared<BlendTree>("Airborne");
    tree->blendType = BlendTreeType::FreeformCartesian2D;
    tree->blendParameter = "JumpLeg";
    tree->blendParameterY = "Jump";
    // The vertical axis is the value of "Jump", with the rise at 8, the hang at 0 and the fall at
    // -8. A "Jump" of 4 thus lies halfway between hanging and rising. The rising clips don't loop,
    // so they hold rather than repeat.
    tree->AddChild(AirPose("JumpUpLeft", 0.4f, 0.5f, false), Vector2(-1.0f, 8.0f));
    tree->AddChild(AirPose("JumpUpRight", 0.4f, 0.5f, false), Vector2(1.0f, 8.0f));
    tree->AddChild(AirPose("Hang", 0.2f), Vector2(0.0f, 0.0f));
    tree->AddChild(AirPose("Fall", 0.1f, 0.8f), Vector2(0.0f, -8.0f));
    return tree;
}

// The two clips carry the hips at different heights, about 0.95 m when treading and 1.6 - 0.12 =
// 1.48 m when swimming, so the blend also lifts the body toward the surface as it tips forward.
std::shared_ptr<BlendTree> Swimming() {
    auto tree = std::make_shared<BlendTree>("Swim");
    tree->blendParameter = "Forward";
    tree->AddChild(
        GenerateClip({"Tread", ClipLimb::Tread, ClipSide::Both, 0.0f, 1.0f, Vector3::zero(), true, true}),
        0.0f);
    tree->AddChild(GenerateClip({"SwimForward",
                                 ClipLimb::Swim,
                                 ClipSide::Both,
                                 0.0f,
                                 1.4f,
                                 {0.0f, 0.0f, HumanoidSpeeds::Swim},
                                 true,
                                 true}),
                   HumanoidSpeeds::RunForward);
    return tree;
}

// The returned transition has no condition yet. The caller has to add one, or an exit time, and
// does so before adding further transitions.
AnimatorStateTransition& From(AnimatorState& state, const char* to, float duration = 0.15f) {
    AnimatorStateTransition& t = state.AddTransition(to);
    t.duration = duration;
    return t;
}

// Reachable from whatever state is current. Excluding the target itself matters for conditions
// that stay true, such as "IsOnWater": otherwise Swim would keep restarting while the body is in
// the water.
AnimatorStateTransition& FromAny(AnimatorStateMachine& machine, const std::string& to,
                                 float duration = 0.1f) {
    AnimatorStateTransition& t = machine.AddAnyStateTransition(to);
    t.duration = duration;
    t.canTransitionToSelf = false;
    return t;
}

// A one-shot state that goes back to "Grounded" when its clip ends.
AnimatorState& OneShot(AnimatorStateMachine& machine, const std::string& name,
                       std::shared_ptr<AnimationClip> clip) {
    // The clip must not be null, and it is changed before being handed over: a looping clip has no
    // end to leave at. The exit time of 1 is the normalised end of the clip. The return edge names
    // "Grounded", so this suits only a machine that has that state.
    clip->loop = false;
    AnimatorState& state = machine.AddState(name, std::move(clip));
    AnimatorStateTransition& back = From(state, "Grounded");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return state;
}

void AddLocomotion(AnimatorStateMachine& machine) {
    AnimatorState& grounded = machine.AddState("Grounded", Grounded());
    // Transformer bodies slow their stride under water.
    grounded.speedParameterActive = true;
    grounded.speedParameter = "GroundedSpeedMultiplier";
    machine.defaultState = "Grounded";
    // These references are used after further AddState calls, so the state machine has to keep
    // existing states in place when it grows.
    AnimatorState& strafe = machine.AddState("Strafe", Strafing());
    AnimatorState& crouching = machine.AddState("Crouching", Crouching());
    AnimatorState& airborne = machine.AddState("Airborne", Airborne());
    AnimatorState& swim = machine.AddState("Swim", Swimming());

    // Strafe, Crouching and Airborne are linked through Grounded on the way back. A jump while
    // aiming runs Strafe, Airborne, Grounded and then Strafe again if "Strafe" is still set; there
    // is no direct edge from Airborne to Strafe.
    From(grounded, "Airborne").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "OnGround");
    From(grounded, "Strafe").AddCondition(AnimatorConditionMode::If, 0.0f, "Strafe");
    From(grounded, "Crouching").AddCondition(AnimatorConditionMode::If, 0.0f, "Crouch");
    From(strafe, "Grounded").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "Strafe");
    From(strafe, "Airborne").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "OnGround");
    From(crouching, "Grounded").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "Crouch");
    From(crouching, "Airborne").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "OnGround");
    From(airborne, "Grounded", 0.1f).AddCondition(AnimatorConditionMode::If, 0.0f, "OnGround");
    // Leaving the water goes to Grounded even in mid-air; from there the missing "OnGround" passes
    // the body on to Airborne.
    From(swim, "Grounded").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "IsOnWater");
    // The "IsFlying" test keeps Swim and Fly apart. Both can be entered from any state, so over
    // water with both bools set they would otherwise keep pulling the body back and forth.
    FromAny(machine, "Swim", 0.25f)
        .AddCondition(AnimatorConditionMode::If, 0.0f, "IsOnWater")
        .AddCondition(AnimatorConditionMode::IfNot, 0.0f, "IsFlying");

    // Built without OneShot, because the body must stay down after the clip ends, until "Reset".
    // The air pose leaves the movement of the body to physics.
    AnimatorState& death = machine.AddState("Death", AirPose("Death", 1.0f, kDeathClipLength, false));
    FromAny(machine, "Death").AddCondition(AnimatorConditionMode::If, 0.0f, "Die");
    From(death, "Grounded", 0.2f).AddCondition(AnimatorConditionMode::If, 0.0f, "Reset");
}

// Makes one state for every pairing of weapon kind and strike, each entered straight from any
// state. The decorator runs once per state, after its clip, tag, speed and transitions are in
// place, and may be empty.
void AddMelee(AnimatorStateMachine& machine, const std::function<void(AnimatorState&)>& decorate) {
    for (const MeleeKind kind : kMeleeKinds) {
        for (const MeleeStrike& strike : kMeleeStrikes) {
            // The same string names the state, its clip and the transition's target. The strikes
            // need distinct state values: for a repeated one the lookup would return the first
            // entry's name both times.
            const std::string name = MeleeStateName(kind, strike.state);
            AnimatorState& state = OneShot(machine, name,
                                           GenerateClip({name, strike.limb, strike.side, strike.height,
                                                         strike.length, Vector3::zero(), false, true}));
            state.tag = kMeleeStateTag;
            state.speedParameterActive = true;
            state.speedParameter = "MeleeWeaponAttackSpeed";
            // The three conditions must hold together, so "Melee" and "MeleeWeaponType" have to be
            // set no later than "DoMelee", or a strike chosen by the old values may start.
            FromAny(machine, name, 0.05f)
                .AddCondition(AnimatorConditionMode::If, 0.0f, "DoMelee")
                .AddCondition(AnimatorConditionMode::Equals, static_cast<float>(strike.state), "Melee")
                .AddCondition(AnimatorConditionMode::Equals, static_cast<float>(kind), "MeleeWeaponType");
            if (decorate) {
                decorate(state);
            }
        }
    }
    // The smash stands outside the weapon loop: it has no melee tag, ignores
    // "MeleeWeaponAttackSpeed" and isn't passed to the decorator.
    auto smash = GenerateClip({kGroundSmash.name, kGroundSmash.limb, kGroundSmash.side, kGroundSmash.height,
                               kGroundSmash.length, Vector3::zero(), false, true});
    // Event times are in seconds, so the blow's fraction of the clip is multiplied by the length.
    // The event goes in before the clip is moved into its state.
    smash->AddEvent({kGroundSmash.length * kGroundSmashBlow, "Smash"});
    OneShot(machine, kGroundSmash.name, std::move(smash));
    FromAny(machine, kGroundSmash.name, 0.05f).AddCondition(AnimatorConditionMode::If, 0.0f, "DoSmash");
}

// The states that the vault, climbing, rope, superfly, vehicle and ability stages drive; their clips are
// plain poses until those stages bring their own.
void AddLaterStages(AnimatorStateMachine& machine) {
    // Each string serves as clip, state and trigger name. The arms are raised toward 1.2 m from a
    // shoulder at 1.45 m with a reach of 0.6 m, which is atan2(0.6, 0.25), about 67 degrees.
    for (const char* vault : {"ClimbLow", "ClimbMedium"}) {
        auto clip = GenerateClip(
            {vault, ClipLimb::BothArms, ClipSide::Both, 1.2f, 1.0f, Vector3::zero(), false, true});
        // The events bracket the climb at 0.1 s and 0.9 s of a one second clip. They don't scale
        // with the length, so a longer clip needs new times.
        clip->AddEvent({0.1f, "ClimbStart"});
        clip->AddEvent({0.9f, "ClimbEnd"});
        OneShot(machine, vault, std::move(clip));
        FromAny(machine, vault).AddCondition(AnimatorConditionMode::If, 0.0f, vault);
    }

    // Entry needs a wall and no ground, so walking up to a wall doesn't start a climb. The state's
    // own exit looks only at "NearWall"; touching the ground doesn't end it.
    AnimatorState& wall = machine.AddState("WallClimb", WallClimbing());
    FromAny(machine, "WallClimb")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "NearWall")
        .AddCondition(AnimatorConditionMode::IfNot, 0.0f, "OnGround");
    From(wall, "Grounded").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "NearWall");

    // "Flying" must already be true when "ShootRopeFly" fires, or the exit condition holds as soon
    // as the state is entered.
    AnimatorState& ropeFly = machine.AddState("RopeFly", AirPose("RopeFly", 0.2f));
    FromAny(machine, "RopeFly").AddCondition(AnimatorConditionMode::If, 0.0f, "ShootRopeFly");
    From(ropeFly, "Airborne").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "Flying");
    OneShot(machine, "RopeDrag", StandingPose("RopeDrag", 0.3f, 0.8f, false));
    FromAny(machine, "RopeDrag").AddCondition(AnimatorConditionMode::If, 0.0f, "ShootRopeDrag");
    OneShot(machine, "Fail", StandingPose("Fail", 0.1f, 0.6f, false));
    FromAny(machine, "Fail").AddCondition(AnimatorConditionMode::If, 0.0f, "RopeFail");

    // Superfly moves the body itself; the fly clips carry root motion at rest.
    AnimatorState& fly = machine.AddState("Fly", StandingPose("Fly", 0.0f));
    FromAny(machine, "Fly", 0.25f).AddCondition(AnimatorConditionMode::If, 0.0f, "IsFlying");
    From(fly, "Airborne").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "IsFlying");
    // Unlike Fly, Glide has no root motion, so physics carries the body.
    AnimatorState& glide = machine.AddState("Glide", AirPose("Glide", 0.0f));
    FromAny(machine, "Glide", 0.25f).AddCondition(AnimatorConditionMode::If, 0.0f, "Gliding");
    From(glide, "Airborne").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "Gliding");

    auto getIn = StandingPose("GetIn", 0.5f, 1.5f, false);
    getIn->AddEvent({0.3f, "StartTweak"});
    machine.AddState("GetIn", std::move(getIn));
    FromAny(machine, "GetIn").AddCondition(AnimatorConditionMode::If, 0.0f, "GetIn");
    // The pointer is dereferenced without a check, which holds because "GetIn" was added just
    // above. "InVehicle" is added only afterwards; a target is just a name until the controller is
    // validated.
    From(*machine.FindState("GetIn"), "InVehicle").hasExitTime = true;
    machine.AddState("InVehicle", StandingPose("InVehicle", 0.6f));
    // Puts a body directly in the seat, without the GetIn clip.
    FromAny(machine, "InVehicle").AddCondition(AnimatorConditionMode::If, 0.0f, "StartInCar");
    OneShot(machine, "GetOut", StandingPose("GetOut", 0.5f, 1.5f, false));
    // "GetOut" fires both ways of leaving, and the "JumpOut" bool picks exactly one. It must be
    // set before the trigger. A normal exit ends in Grounded, a jump in Airborne.
    FromAny(machine, "GetOut")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "GetOut")
        .AddCondition(AnimatorConditionMode::IfNot, 0.0f, "JumpOut");
    AnimatorState& jumpOut = machine.AddState("JumpOut", AirPose("JumpOut", 0.4f, 0.8f, false));
    FromAny(machine, "JumpOut")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "GetOut")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "JumpOut");
    From(jumpOut, "Airborne").hasExitTime = true;
    // Reached only from InVehicle, and with no exit of its own: only a transition from any state
    // leads out.
    machine.AddState("DeadInCar", StandingPose("DeadInCar", 0.8f, 1.0f, false));
    From(*machine.FindState("InVehicle"), "DeadInCar")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "DeadInCar");

    // A right kick at 1.0 m, just above the hips at 0.95 m, so the leg lifts by atan2(0.9, -0.05),
    // about 93 degrees.
    OneShot(
        machine, "Ability",
        GenerateClip({"Ability", ClipLimb::Leg, ClipSide::Right, 1.0f, 1.0f, Vector3::zero(), false, true}));
    FromAny(machine, "Ability").AddCondition(AnimatorConditionMode::If, 0.0f, "DoAbility");
}

// The clips of this layer carry no root motion, so shooting or reloading never competes with the
// base layer over moving the body.
void AddUpperBody(engine::anim::AnimatorController& controller,
                  const std::function<void(AnimatorState&)>& decorateShootState) {
    engine::anim::AnimatorControllerLayer& layer = controller.AddLayer(kHumanoidUpperBodyLayer);
    // The look-at pass runs once, for the base layer.
    layer.iKPass = false;
    // The hips and legs are left out and stay with the base layer. The strike clips below also
    // write hip keys, which this mask keeps from stopping the bob of a stride.
    layer.mask = {"spine",       "chest",       "neck",      "head",      "shoulder.L", "shoulder.R",
                  "upper_arm.L", "upper_arm.R", "forearm.L", "forearm.R", "hand.L",     "hand.R"};
    AnimatorStateMachine& machine = layer.stateMachine;
    // A pose clip keys only thighs, shins and hips, none of which are in the mask, so this resting
    // state drives no bone of the layer.
    machine.AddState("Empty", GenerateClip({"Empty", ClipLimb::Pose, ClipSide::Both, 0.0f, 1.0f,
                                            Vector3::zero(), true, false}));
    machine.defaultState = "Empty";
    // Each weapon kind gets a shooting and a reloading state. Shooting aims both arms at 1.4 m,
    // atan2(0.6, 0.05) or about 85 degrees from hanging, so nearly level.
    for (const RangedKindName& ranged : kRangedKinds) {
        const std::string shoot = ShootStateName(ranged.kind);
        // Exactly one second at speed 1, so that "ShootSpeed" = 1 / AttackDelay plays one cycle per attack.
        AnimatorState& shooting =
            machine.AddState(shoot, GenerateClip({shoot, ClipLimb::Arm, ClipSide::Both, 1.4f,
                                                  kShootClipLength, Vector3::zero(), true, false}));
        shooting.speedParameterActive = true;
        shooting.speedParameter = "ShootSpeed";
        // A decorator replaces the default behaviour instead of adding to it, so a caller that
        // passes one must attach a ShootingAssistant itself if it wants one.
        if (decorateShootState)
            decorateShootState(shooting);
        else
            shooting.AddStateMachineBehaviour<Game::Character::ShootingAssistant>();
        // The clip loops for as long as "RangedWeaponShoot" is set. If the weapon kind changes
        // meanwhile, the matching state is entered directly, without passing through Empty.
        FromAny(machine, shoot, 0.05f)
            .AddCondition(AnimatorConditionMode::If, 0.0f, "RangedWeaponShoot")
            .AddCondition(AnimatorConditionMode::Equals, static_cast<float>(ranged.kind), "RangedWeaponType");
        From(shooting, "Empty", 0.1f).AddCondition(AnimatorConditionMode::IfNot, 0.0f, "RangedWeaponShoot");

        // Reloading has no speed parameter, so it isn't affected by "ShootSpeed". It loops until
        // "RangedWeaponRecharge" is cleared.
        const std::string reload = ReloadStateName(ranged.kind);
        AnimatorState& reloading =
            machine.AddState(reload, GenerateClip({reload, ClipLimb::BothArms, ClipSide::Both, 1.0f,
                                                   kReloadClipLength, Vector3::zero(), true, false}));
        FromAny(machine, reload, 0.1f)
            .AddCondition(AnimatorConditionMode::If, 0.0f, "RangedWeaponRecharge")
            .AddCondition(AnimatorConditionMode::Equals, static_cast<float>(ranged.kind), "RangedWeaponType");
        From(reloading, "Empty", 0.1f)
            .AddCondition(AnimatorConditionMode::IfNot, 0.0f, "RangedWeaponRecharge");
    }
    // Independent of the weapon kind. Only the right arm gets keys, raised to about 95 degrees for
    // a target at 1.5 m.
    AnimatorState& scanning = machine.AddState(
        "Scanning",
        GenerateClip({"Scanning", ClipLimb::Arm, ClipSide::Right, 1.5f, 1.0f, Vector3::zero(), true, false}));
    FromAny(machine, "Scanning").AddCondition(AnimatorConditionMode::If, 0.0f, "Scanning");
    From(scanning, "Empty").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "Scanning");
}

}  // namespace

// Joins the kind's name and the strike's, as AddMelee does when it creates the states. A strike
// missing from the table gives the kind's name alone.
std::string MeleeStateName(MeleeKind kind, Game::Character::CharacterController::MeleeAttackState strike) {
    for (const MeleeStrike& entry : kMeleeStrikes) {
        if (entry.state == strike) {
            return std::string(MeleeKindName(kind)) + entry.name;
        }
    }
    return std::string(MeleeKindName(kind));
}

// Shotgun gives "ShootShotgun". A kind without an entry, such as None, gives plain "Shoot", which
// is not the name of a state.
std::string ShootStateName(RangedWeaponType kind) {
    for (const RangedKindName& entry : kRangedKinds) {
        if (entry.kind == kind) {
            return std::string("Shoot") + entry.name;
        }
    }
    return "Shoot";
}

// Follows the same rule as ShootStateName, with plain "Reload" for a kind that has no state.
std::string ReloadStateName(RangedWeaponType kind) {
    for (const RangedKindName& entry : kRangedKinds) {
        if (entry.kind == kind) {
            return std::string("Reload") + entry.name;
        }
    }
    return "Reload";
}

// Every call builds a fresh controller with its own clips and states. Either decorator may be
// empty; the melee one is called for each kind and strike, the shooting one for each ranged kind.
std::shared_ptr<engine::anim::AnimatorController> HumanoidController(
    const std::function<void(AnimatorState&)>& decorateMeleeState,
    const std::function<void(AnimatorState&)>& decorateShootState) {
    auto controller = std::make_shared<engine::anim::AnimatorController>("Humanoid");
    AddParameters(*controller);
    // This reference isn't used after AddUpperBody adds the second layer. Keep it so, as it may
    // not survive the layer list growing.
    AnimatorStateMachine& base = controller->AddLayer(kHumanoidBaseLayer).stateMachine;
    AddLocomotion(base);
    AddMelee(base, decorateMeleeState);
    AddLaterStages(base);
    AddUpperBody(*controller, decorateShootState);
    // Has to come after both layers are complete, since transitions name states that are added
    // later than themselves.
    controller->Validate();
    return controller;
}

}  // namespace content
