/*
 * Checks the controller that HumanoidController() builds by inspecting it as data, without running
 * an animator. The helpers find clips, bone tracks and states by name, and the tests compare
 * speeds, lengths and sampled poses with the shared constants and the melee table. Poses go from
 * TrackOf through RotationAt to LimbDirection, so a bone's name must match its track's path
 * exactly. The tests share no state and call HumanoidController() for themselves, so their order
 * does not matter.
 */
#include "content/animators/HumanoidController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/animators/MeleeStrikes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/BlendTree.h"
#include "game/character/animation/ShootingAssistant.h"

namespace content {
namespace {

using engine::anim::AnimationClip;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;
using engine::anim::AnimatorState;
using engine::anim::StringToHash;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Weapons::RangedWeaponType;
using MeleeKind = Game::Weapons::MeleeWeapon::MeleeWeaponType;

// Gives the first clip of exactly this name, or null when there is none. The pointer owns nothing,
// so the tests hold the controller in a local for as long as they use the clip.
const AnimationClip* ClipNamed(const AnimatorController& controller, const std::string& name) {
    for (const AnimationClip* clip : controller.animationClips()) {
        if (clip->name == name) {
            return clip;
        }
    }
    return nullptr;
}

// The path is compared whole, as in "upper_arm.L"; null means the clip has no track for that bone.
const AnimationClip::BoneTrack* TrackOf(const AnimationClip& clip, const std::string& bone) {
    for (const AnimationClip::BoneTrack& track : clip.boneTracks()) {
        if (track.path == bone) {
            return &track;
        }
    }
    return nullptr;
}

// The time goes through the clip's own WrapTime first, so a caller may pass one beyond the clip's
// end. A bone without a track reads as identity, that is, unrotated, and does not fail here.
engine::Quaternion RotationAt(const AnimationClip& clip, const std::string& bone, float time) {
    const AnimationClip::BoneTrack* track = TrackOf(clip, bone);
    return track == nullptr ? engine::Quaternion::identity()
                            : AnimationClip::SampleRotation(track->rotation, clip.WrapTime(time));
}

// Where a limb hanging straight down from its joint points, in the parent bone's axes.
engine::Vector3 LimbDirection(const AnimationClip& clip, const std::string& bone, float time) {
    // The result has length 1, so its y tells the limb's height directly: -1 hanging, 0 level, 1
    // straight up. A check for y above 0.8 therefore allows about 37 degrees from the parent's up
    // axis. A bone without a track gives -1.
    return RotationAt(clip, bone, time) * engine::Vector3::down();
}

// Only the first layer of this name is searched: its answer is final, and an unknown layer gives
// null. The same state name on another layer is not found by mistake.
AnimatorState* StateNamed(const AnimatorController& controller, const char* layer, const std::string& name) {
    for (const auto& l : controller.layers) {
        if (l.name == layer) {
            return l.stateMachine.FindState(name);
        }
    }
    return nullptr;
}

TEST(HumanoidController, LocomotionClipsCarryTheirSpeedsWhereTheForwardBlendPutsThem) {
    const auto controller = HumanoidController();
    struct Case {
        const char* clip;
        engine::Vector3 velocity;
        float forward;
    };
    // The velocity is what the clip's root motion must carry; the forward value is the clip's
    // place on the blend's axis. They are separate scales, so changing a speed constant does not
    // move the clip in the blend.
    const Case cases[] = {
        {"Idle", {0, 0, 0}, 0.0f},
        {"Walk", {0, 0, HumanoidSpeeds::Walk}, HumanoidSpeeds::WalkForward},
        {"Run", {0, 0, HumanoidSpeeds::Run}, HumanoidSpeeds::RunForward},
        {"Sprint", {0, 0, HumanoidSpeeds::Sprint}, HumanoidSpeeds::SprintForward},
    };
    // Weights and children belong to BlendTree, while the state holds its motion by a more general
    // type. If Grounded were given a single clip instead, the cast would give null and the assert
    // below would stop the test.
    const auto* grounded = dynamic_cast<const engine::anim::BlendTree*>(
        StateNamed(*controller, kHumanoidBaseLayer, "Grounded")->motion.get());
    ASSERT_NE(grounded, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const AnimationClip* clip = ClipNamed(*controller, c.clip);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->hasRootMotion());
        EXPECT_NEAR(clip->averageVelocity().z, c.velocity.z, 1e-3f);
        EXPECT_NEAR(clip->averageVelocity().x, 0.0f, 1e-3f);
        // At its own point of the blend the clip plays alone.
        const std::vector<float> weights = grounded->Weights(0.0f, c.forward);
        // The weights run parallel to the children, so weights[i] belongs to children[i]. For
        // Walk, the child named Walk must have weight 1 at WalkForward.
        for (size_t i = 0; i < grounded->children.size(); ++i) {
            if (grounded->children[i].motion->name == c.clip) {
                EXPECT_NEAR(weights[i], 1.0f, 1e-4f);
            }
        }
    }
    // The sign fixes the side: negative x is left and positive x is right.
    EXPECT_TRUE(ClipNamed(*controller, "StrafeLeft")->averageVelocity().x < 0.0f);
    EXPECT_TRUE(ClipNamed(*controller, "StrafeRight")->averageVelocity().x > 0.0f);
    // Physics moves a body in the air.
    EXPECT_FALSE(ClipNamed(*controller, "Fall")->hasRootMotion());
}

TEST(HumanoidController, ShootingClipsLastOneSecondAndStrikesLastWhatTheMeleeTableSays) {
    const auto controller = HumanoidController();
    for (const RangedWeaponType kind : {RangedWeaponType::Pistol, RangedWeaponType::Shotgun,
                                        RangedWeaponType::Minigun, RangedWeaponType::FireEyes}) {
        const std::string name = ShootStateName(kind);
        SCOPED_TRACE(name);
        AnimatorState* state = StateNamed(*controller, kHumanoidUpperBodyLayer, name);
        ASSERT_NE(state, nullptr);
        // A length of one second makes ShootSpeed read as plays per second: at a value of 4 the
        // clip takes 0.25 s. A clip of another length would shift that timing.
        EXPECT_FLOAT_EQ(ClipNamed(*controller, name)->length(), 1.0f);
        EXPECT_TRUE(state->speedParameterActive);
        EXPECT_EQ(state->speedParameter, "ShootSpeed");
        // The count is asserted, not just expected, because the next line indexes the first
        // behaviour.
        ASSERT_EQ(state->behaviours.size(), 1u);
        EXPECT_NE(dynamic_cast<Game::Character::ShootingAssistant*>(state->behaviours[0].get()), nullptr);
        EXPECT_NE(StateNamed(*controller, kHumanoidUpperBodyLayer, ReloadStateName(kind)), nullptr);
    }
    for (const MeleeKind kind :
         {MeleeKind::Hand, MeleeKind::Knife, MeleeKind::DoubleHand, MeleeKind::BattleAxe}) {
        for (const MeleeStrike& strike : kMeleeStrikes) {
            const std::string name = MeleeStateName(kind, strike.state);
            SCOPED_TRACE(name);
            AnimatorState* state = StateNamed(*controller, kHumanoidBaseLayer, name);
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(state->tag, kMeleeStateTag);
            EXPECT_EQ(state->speedParameter, "MeleeWeaponAttackSpeed");
            // The expected length depends on the strike alone, so the four weapon kinds must agree
            // on it. Reading the optional needs a length for each strike in kMeleeStrikes.
            EXPECT_FLOAT_EQ(ClipNamed(*controller, name)->length(), *MeleeAnimationLength(strike.state));
        }
    }
    // None and Idle are not strikes and give an empty optional, so a caller with an arbitrary
    // attack state has to check before reading it.
    EXPECT_FALSE(MeleeAnimationLength(MeleeAttackState::None).has_value());
    EXPECT_FALSE(MeleeAnimationLength(MeleeAttackState::Idle).has_value());
    const AnimationClip* smash = ClipNamed(*controller, "GroundSmash");
    ASSERT_NE(smash, nullptr);
    ASSERT_EQ(smash->events().size(), 1u);
    EXPECT_EQ(smash->events()[0].functionName, "Smash");
}

TEST(HumanoidController, DeclaresEveryStateAndParameterTheBodyStagesUse) {
    int decorated = 0;
    const auto controller = HumanoidController([&](AnimatorState&) { ++decorated; });
    // The callback must run once for each pair of weapon kind and strike: a table of five strikes
    // would give 20 calls. A new weapon kind changes the 4 here and the list of kinds in the test
    // above.
    EXPECT_EQ(decorated, 4 * static_cast<int>(std::size(kMeleeStrikes)));
    for (const char* state :
         {"Grounded", "Strafe",      "Crouching", "Airborne", "Swim",     "Death",     "GroundSmash",
          "ClimbLow", "ClimbMedium", "WallClimb", "RopeFly",  "RopeDrag", "Fail",      "Fly",
          "Glide",    "GetIn",       "InVehicle", "GetOut",   "JumpOut",  "DeadInCar", "Ability"}) {
        EXPECT_NE(StateNamed(*controller, kHumanoidBaseLayer, state), nullptr) << state;
    }
    EXPECT_EQ(controller->layers[0].stateMachine.defaultState, "Grounded");
    EXPECT_NE(StateNamed(*controller, kHumanoidUpperBodyLayer, "Scanning"), nullptr);

    struct Parameter {
        const char* name;
        AnimatorControllerParameterType type;
    };
    using T = AnimatorControllerParameterType;
    const Parameter parameters[] = {
        {"Forward", T::Float},
        {"Turn", T::Float},
        {"Jump", T::Float},
        {"JumpLeg", T::Float},
        {"StrafeDir", T::Float},
        {"MeleeWeaponAttackSpeed", T::Float},
        {"GroundedSpeedMultiplier", T::Float},
        {"ShootSpeed", T::Float},
        {"Melee", T::Int},
        {"MeleeWeaponType", T::Int},
        {"RangedWeaponType", T::Int},
        {"VehicleType", T::Int},
        {"Crouch", T::Bool},
        {"OnGround", T::Bool},
        {"Strafe", T::Bool},
        {"Sprint", T::Bool},
        {"DoMelee", T::Bool},
        {"DoSmash", T::Bool},
        {"RangedWeaponShoot", T::Bool},
        {"RangedWeaponRecharge", T::Bool},
        {"IsMoving", T::Bool},
        {"NearWall", T::Bool},
        {"IsOnWater", T::Bool},
        {"Flying", T::Bool},
        {"Gliding", T::Bool},
        {"IsFlying", T::Bool},
        {"UseSuperheroLandings", T::Bool},
        {"ForceGet", T::Bool},
        {"JumpOut", T::Bool},
        {"DeadInCar", T::Bool},
        {"CharacterLeftFromVehicle", T::Bool},
        {"Scanning", T::Bool},
        {"Reset", T::Trigger},
        {"Die", T::Trigger},
        {"ClimbLow", T::Trigger},
        {"ClimbMedium", T::Trigger},
        {"GetIn", T::Trigger},
        {"GetOut", T::Trigger},
        {"StartInCar", T::Trigger},
        {"ShootRopeFly", T::Trigger},
        {"ShootRopeDrag", T::Trigger},
        {"RopeFail", T::Trigger},
        {"DoAbility", T::Trigger},
    };
    for (const Parameter& p : parameters) {
        const int index = controller->IndexOfParameter(StringToHash(p.name));
        // This must stop the test: a negative index cast to size_t would become a huge one on the
        // next line.
        ASSERT_GE(index, 0) << p.name;
        EXPECT_EQ(controller->parameters[static_cast<size_t>(index)].type, p.type) << p.name;
    }
    // A stride stops only when a speed multiplier says so.
    EXPECT_FLOAT_EQ(controller
                        ->parameters[static_cast<size_t>(
                            controller->IndexOfParameter(StringToHash("GroundedSpeedMultiplier")))]
                        .defaultFloat,
                    1.0f);
}

TEST(HumanoidController, SwimmingLiesFaceDownAtTheSurfaceWithArmsStrokingHalfACycleApart) {
    const auto controller = HumanoidController();
    const AnimationClip* swim = ClipNamed(*controller, "SwimForward");
    const AnimationClip* tread = ClipNamed(*controller, "Tread");
    ASSERT_NE(swim, nullptr);
    ASSERT_NE(tread, nullptr);
    // Root motion is what moves a swimmer: the stroke must not change it.
    EXPECT_NEAR(swim->averageVelocity().z, HumanoidSpeeds::Swim, 1e-3f);
    EXPECT_NEAR(tread->averageVelocity().magnitude(), 0.0f, 1e-3f);
    // The y of a unit vector lies between -1 and 1, so starting from the opposite ends lets the
    // first sample replace both.
    float leftHighest = -1.0f;
    float leftLowest = 1.0f;
    // The samples fall at 0/16 to 15/16 of the clip. Its end is left out, as in a repeating stroke
    // it is the start again.
    for (int i = 0; i < 16; ++i) {
        const float t = swim->length() * static_cast<float>(i) / 16.0f;
        SCOPED_TRACE(t);
        // The dot products below are cosines, so a bound of 0.9 lets the trunk stray about 26
        // degrees from its direction.
        const engine::Quaternion hips = RotationAt(*swim, "hips", t);
        // The trunk points ahead, the chest down into the water.
        EXPECT_GT(engine::Vector3::Dot(hips * engine::Vector3::up(), engine::Vector3::forward()), 0.9f);
        EXPECT_GT(engine::Vector3::Dot(hips * engine::Vector3::forward(), engine::Vector3::down()), 0.9f);
        // RotationAt gives no position, so the track is fetched here. The time stays below the
        // clip's length and needs no wrapping.
        const AnimationClip::BoneTrack* track = TrackOf(*swim, "hips");
        ASSERT_NE(track, nullptr);
        // The body's origin is 1.6 m under the surface while swimming: the hips lie just below it.
        EXPECT_NEAR(AnimationClip::SamplePosition(track->position, t).y, 1.5f, 0.1f);
        const engine::Vector3 left = LimbDirection(*swim, "upper_arm.L", t);
        const engine::Vector3 right = LimbDirection(*swim, "upper_arm.R", t);
        // A negative dot product means the arms point more than 90 degrees apart.
        EXPECT_LT(engine::Vector3::Dot(left, right), 0.0f) << "one arm pulls while the other recovers";
        leftHighest = std::max(leftHighest, left.y);
        leftLowest = std::min(leftLowest, left.y);
    }
    // Over a cycle each arm turns from overhead down to the hip.
    EXPECT_GT(leftHighest, 0.9f);
    EXPECT_LT(leftLowest, -0.9f);
    // Treading water keeps the body upright with the head clear.
    EXPECT_GT(
        engine::Vector3::Dot(RotationAt(*tread, "hips", 0.0f) * engine::Vector3::up(), engine::Vector3::up()),
        0.9f);
}

TEST(HumanoidController, WallClimbReachesUpHandOverHandAndHangsStillWithoutTheStick) {
    const auto controller = HumanoidController();
    const AnimationClip* hang = ClipNamed(*controller, "WallHang");
    const AnimationClip* up = ClipNamed(*controller, "WallClimbUp");
    const AnimationClip* down = ClipNamed(*controller, "WallClimbDown");
    ASSERT_NE(hang, nullptr);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_NEAR(up->averageVelocity().y, HumanoidSpeeds::WallClimb, 1e-3f);
    // Down has the same speed as up with the sign turned.
    EXPECT_NEAR(down->averageVelocity().y, -HumanoidSpeeds::WallClimb, 1e-3f);
    EXPECT_NEAR(hang->averageVelocity().magnitude(), 0.0f, 1e-3f);
    for (const char* bone : {"upper_arm.L", "upper_arm.R", "forearm.L", "thigh.L", "shin.R"}) {
        SCOPED_TRACE(bone);
        // Both hands up on the wall, and nothing moves.
        for (const float t : {0.0f, 0.3f, 0.7f}) {
            EXPECT_TRUE(RotationAt(*hang, bone, t) == RotationAt(*hang, bone, 0.0f));
        }
    }
    EXPECT_GT(LimbDirection(*hang, "upper_arm.L", 0.0f).y, 0.8f);
    EXPECT_GT(LimbDirection(*hang, "upper_arm.R", 0.0f).y, 0.8f);
    // Climbing, one hand is higher than the other in turn, and the stroke repeats as the body rises
    // by a reach: two strokes a cycle of the clip at the climb speed.
    int swaps = 0;
    // The comparison starts just after time zero, so a change of hands exactly at the seam of the
    // cycle is left for the loop's last sample to count.
    bool leftHigher = LimbDirection(*up, "upper_arm.L", 0.01f).y > LimbDirection(*up, "upper_arm.R", 0.01f).y;
    for (int i = 1; i <= 48; ++i) {
        // The half step keeps samples off round fractions of the cycle, where the hands may be
        // level: a swap at a quarter, 12/48, falls between samples at 11.5/48 and 12.5/48. The
        // last sample, 48.5/48, wraps to 0.5/48, which closes the cycle.
        const float t = up->length() * (static_cast<float>(i) + 0.5f) / 48.0f;
        const bool higher = LimbDirection(*up, "upper_arm.L", t).y > LimbDirection(*up, "upper_arm.R", t).y;
        swaps += higher != leftHigher ? 1 : 0;
        leftHigher = higher;
        EXPECT_GT(LimbDirection(*up, "upper_arm.L", t).y, 0.5f) << "hands stay up on the wall";
    }
    // In one stroke the lead passes to the other hand and back, which is two swaps, so two strokes
    // a cycle make four.
    EXPECT_EQ(swaps, 4);
    // Climbing down is the stroke played backwards.
    EXPECT_TRUE(RotationAt(*down, "upper_arm.L", 0.2f) ==
                RotationAt(*up, "upper_arm.L", up->length() - 0.2f));
}

}  // namespace
}  // namespace content
