// Aiming the pistol with the desktop keys and the gamepad's trigger, on the game scene: while the body aims
// a gun whose model carries a left-hand grip, the left hand reaches for it by inverse kinematics (the
// test ground's robot holds its pistol low, past the left arm's reach, so the straightened arm points at
// the grip); the hand follows the animation again when the aim ends and when the fists are taken.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Vector3.h"
#include "game/character/ik/IKPointOnGun.h"
#include "game/character/ik/ShootinIKHandler.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using engine::anim::HumanBodyBones;

class AimPlaythrough : public ::testing::Test {
protected:
    Vector3 Bone(HumanBodyBones bone) const { return animator->GetBoneTransform(bone)->position(); }
    Vector3 Grip() const {
        return GameSceneRun::Body()->GetComponentInChildren<IKanimations::IKPointOnGun>()->transform().position();
    }
    float HandToGrip() const { return Vector3::Distance(Bone(HumanBodyBones::LeftHand), Grip()); }

    GameSceneRun run;
    Ref<engine::anim::Animator> animator = GameSceneRun::Body()->GetComponent<engine::anim::Animator>();
    Ref<ShootinIKHandler> handler = GameSceneRun::Body()->GetComponent<ShootinIKHandler>();
};

TEST_F(AimPlaythrough, TheLeftHandReachesForThePistolsGripOnlyWhileItAims) {
    ASSERT_TRUE(animator);
    ASSERT_TRUE(handler);
    EXPECT_FALSE(handler->DoIKAnimation) << "the fists carry no grip";
    run.PlayFile("Aim.input");
    run.RunUntil(0.9);
    ASSERT_TRUE(handler->DoIKAnimation) << "the pistol in hand switches the hand IK on";
    const float resting = HandToGrip();
    run.RunUntil(2.0);
    {
        SCOPED_TRACE("aiming: the straightened arm points at the grip");
        const float upper = Vector3::Distance(Bone(HumanBodyBones::LeftUpperArm), Bone(HumanBodyBones::LeftLowerArm));
        const float fore = Vector3::Distance(Bone(HumanBodyBones::LeftLowerArm), Bone(HumanBodyBones::LeftHand));
        const Vector3 shoulder = Bone(HumanBodyBones::LeftUpperArm);
        EXPECT_NEAR(Vector3::Distance(shoulder, Bone(HumanBodyBones::LeftHand)), upper + fore, 0.02f);
        const Vector3 toHand = (Bone(HumanBodyBones::LeftHand) - shoulder).normalized();
        const Vector3 toGrip = (Grip() - shoulder).normalized();
        EXPECT_GT(Vector3::Dot(toHand, toGrip), 0.995f);
        EXPECT_LT(HandToGrip(), resting - 0.1f);
    }
    run.RunUntil(3.3);
    EXPECT_NEAR(HandToGrip(), resting, 0.02f) << "the aim ended: the animated pose";
    run.RunUntil(3.8);
    EXPECT_FALSE(handler->DoIKAnimation) << "the pistol put away";
}

}  // namespace
}  // namespace game_test
