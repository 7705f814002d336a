/*
 * Checks that the parameter names used by the game's bodies can be addressed by hash. The first
 * test looks for hash collisions among all the names. The second builds a controller from the
 * humanoid list, sets each parameter by hash and reads most of them back by name, then lets two of
 * them drive a transition and a state's speed.
 */
#include <gtest/gtest.h>

#include <set>

#include "AnimTestSupport.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/HumanoidClips.h"

namespace engine::anim::test {
namespace {

using Type = AnimatorControllerParameterType;

struct Declared {
    const char* name;
    Type type;
};

// The parameters the game's bodies declare: humanoids, their get-up, the transformation model, car
// doors, the helicopter cabin, the bicycle, the mech and the shop dummy.
const Declared kHumanoid[] = {
    {"Forward", Type::Float},
    {"Turn", Type::Float},
    {"Jump", Type::Float},
    {"JumpLeg", Type::Float},
    {"StrafeDir", Type::Float},
    {"MeleeWeaponAttackSpeed", Type::Float},
    {"GroundedSpeedMultiplier", Type::Float},
    {"ShootSpeed", Type::Float},
    {"Crouch", Type::Bool},
    {"OnGround", Type::Bool},
    {"Strafe", Type::Bool},
    {"Sprint", Type::Bool},
    {"DoMelee", Type::Bool},
    {"RangedWeaponShoot", Type::Bool},
    {"RangedWeaponRecharge", Type::Bool},
    {"IsMoving", Type::Bool},
    {"NearWall", Type::Bool},
    {"IsOnWater", Type::Bool},
    {"Flying", Type::Bool},
    {"Gliding", Type::Bool},
    {"IsFlying", Type::Bool},
    {"UseSuperheroLandings", Type::Bool},
    {"DoSmash", Type::Bool},
    {"ForceGet", Type::Bool},
    {"JumpOut", Type::Bool},
    {"CharacterLeftFromVehicle", Type::Bool},
    {"DeadInCar", Type::Bool},
    {"Scanning", Type::Bool},
    {"Melee", Type::Int},
    {"MeleeWeaponType", Type::Int},
    {"RangedWeaponType", Type::Int},
    {"VehicleType", Type::Int},
    {"Reset", Type::Trigger},
    {"Die", Type::Trigger},
    {"ClimbLow", Type::Trigger},
    {"ClimbMedium", Type::Trigger},
    {"GetIn", Type::Trigger},
    {"GetOut", Type::Trigger},
    {"StartInCar", Type::Trigger},
    {"ShootRopeFly", Type::Trigger},
    {"ShootRopeDrag", Type::Trigger},
    {"RopeFail", Type::Trigger},
    {"DoAbility", Type::Trigger},
    {"Walk", Type::Bool},
    {"GetUpFromBack", Type::Bool},
    {"GetUpFromChest", Type::Bool},
};
// These names take part only in the collision test; no controller is built from them.
const Declared kOtherBodies[] = {
    {"Transformating", Type::Bool},
    {"SpeedMultipler", Type::Float},
    {"LeftOpen", Type::Bool},
    {"RightOpen", Type::Bool},
    {"EnterInCar", Type::Bool},
    {"Open", Type::Bool},
    {"EnterIn", Type::Bool},
    {"Steer", Type::Float},
    {"Direction", Type::Float},
    {"Speed", Type::Float},
    {"Revers", Type::Bool},
    {"Enter", Type::Bool},
    {"Sit", Type::Bool},
    {"Up", Type::Bool},
    {"Down", Type::Bool},
    {"Right90", Type::Trigger},
    {"Left90", Type::Trigger},
    {"Turn180", Type::Trigger},
    {"MakeShoot", Type::Trigger},
    {"AnimationType", Type::Int},
};

class AnimatorParameters : public AnimatorFixture {};

// Both sets drop repeats, so a name used by two bodies does no harm. Two different names with one
// hash would leave hashes smaller than names.
TEST_F(AnimatorParameters, NamesTheBodiesUseHaveDistinctHashes) {
    std::set<int32_t> hashes;
    std::set<std::string> names;
    for (const Declared& d : kHumanoid) {
        names.insert(d.name);
        hashes.insert(StringToHash(d.name));
    }
    for (const Declared& d : kOtherBodies) {
        names.insert(d.name);
        hashes.insert(StringToHash(d.name));
    }
    // State names go into the same check, one of them with its layer in front.
    for (const char* state : {"Grounded", "RopeDrag", "Fail", "Base Layer.Grounded"}) {
        names.insert(state);
        hashes.insert(StringToHash(state));
    }
    EXPECT_EQ(hashes.size(), names.size());
}

TEST_F(AnimatorParameters, AHumanoidControllerTakesEveryParameterByHash) {
    auto controller = std::make_shared<AnimatorController>("Humanoid");
    for (const Declared& d : kHumanoid) {
        controller->AddParameter(d.name, d.type);
    }
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& grounded = layer.stateMachine.AddState("Grounded", HumanoidClips::Create().walk);
    // The shooting state plays at ShootSpeed = 1 / AttackDelay.
    AnimatorState& shoot = layer.stateMachine.AddState("Shoot", TurnClip("Shoot", "bone", 1.0f, 0.0f, true));
    // The parameter's value scales the state's playback, so the state's rate can change without
    // touching the clip.
    shoot.speedParameterActive = true;
    shoot.speedParameter = "ShootSpeed";
    // The zero duration makes the switch immediate: the step that sees the bool set already
    // reports Shoot as the current state.
    grounded.AddTransition("Shoot")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "RangedWeaponShoot")
        .duration = 0.0f;
    const Ref<Animator> animator = MakeAnimated(controller);
    ASSERT_EQ(animator->parameterCount(), static_cast<int>(std::size(kHumanoid)));

    // Values are written by hash and read by name, so both ways have to reach the same parameter.
    for (const Declared& d : kHumanoid) {
        const int32_t id = StringToHash(d.name);
        EXPECT_TRUE(animator->HasParameter(id)) << d.name;
        switch (d.type) {
            case Type::Float:
                animator->SetFloat(id, 0.5f);
                EXPECT_FLOAT_EQ(animator->GetFloat(d.name), 0.5f) << d.name;
                break;
            case Type::Int:
                animator->SetInteger(id, 3);
                EXPECT_EQ(animator->GetInteger(d.name), 3) << d.name;
                break;
            case Type::Bool:
                animator->SetBool(id, true);
                EXPECT_TRUE(animator->GetBool(d.name)) << d.name;
                // Put back to false, or RangedWeaponShoot would still be set at the next step and
                // Grounded would be left too early.
                animator->SetBool(id, false);
                break;
            case Type::Trigger:
                animator->SetTrigger(id);
                // Reset at once, so that no trigger is left pending when the engine steps.
                animator->ResetTrigger(id);
                break;
        }
    }
    // None of the calls by hash may have logged a warning, which also covers the triggers, whose
    // values are not read back.
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));

    // An attack delay of 0.25 gives a speed of 4. It replaces the 0.5 the loop left in ShootSpeed.
    animator->SetFloat("ShootSpeed", 1.0f / 0.25f);
    animator->SetBool("RangedWeaponShoot", true);
    engine.Step();
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
    // normalizedTime counts whole loops as well, so it reads about 2 and does not wrap to 0. One
    // step of 1/60 s is 4/60 = 0.067 cycles, so the tolerance of 0.1 leaves room for one step more
    // or less.
    engine.RunFor(0.5f);
    // Four cycles a second: two in half a second.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 0.1f);
}

}  // namespace
}  // namespace engine::anim::test
