#include "game/character/ik/RealFixedJoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "tests/support/Humanoids.h"
#include "tests/support/VectorNear.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Game::GlobalComponent::RealFixedJoint;
using test_support::Near;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A body with a two-bone arm hanging from its root bone, bones along their own -Y as the humanoid rig
// has them, an animator holding the arm half raised and bent, and the solver on the upper arm.
class RealFixedJointTest : public ::testing::Test {
protected:
    static constexpr float kUpperArm = 0.3f;
    static constexpr float kForearm = 0.25f;

    RealFixedJointTest() {
        body = GameObject::Create("Body");
        hips = Bone("hips", MakeTransformRef(body->transform()), {0.0f, 1.0f, 0.0f});
        upper = Bone("upper_arm", hips, {0.2f, 0.4f, 0.0f});
        forearm = Bone("forearm", upper, {0.0f, -kUpperArm, 0.0f});
        hand = Bone("hand", forearm, {0.0f, -kForearm, 0.0f});
        animator = body->AddComponent<engine::anim::Animator>();
        auto clip = std::make_shared<engine::anim::AnimationClip>("Hold", 1.0f, true);
        clip->SetRotationKeys("upper_arm", {{0.0f, Quaternion::Euler(-30.0f, 0.0f, 10.0f)}});
        clip->SetRotationKeys("forearm", {{0.0f, Quaternion::Euler(-40.0f, 0.0f, 0.0f)}});
        animator->SetRuntimeAnimatorController(test_support::OneStateController("Arm", "Hold", clip));
        target = GameObject::Create("Target");
        joint = upper->gameObject().AddComponent<RealFixedJoint>();
        joint->Forearm = forearm;
        joint->Hand = hand;
        joint->Target = engine::MakeRef(target->transform());
        joint->RooTransform = hips;
        joint->OfsetRotation = Vector3::zero();
        joint->ForearmOfsetRotation = Vector3::zero();
        joint->HandOfsetRotation = Vector3::zero();
        joint->Transition = 1.0f;
    }

    static Ref<Transform> MakeTransformRef(Transform& transform) { return engine::MakeRef(transform); }
    static Ref<Transform> Bone(const char* name, const Ref<Transform>& parent, const Vector3& at) {
        const Ref<GameObject> bone = GameObject::Create(name, parent);
        bone->transform().SetLocalPosition(at);
        return engine::MakeRef(bone->transform());
    }

    struct ArmPose {
        Quaternion upper;
        Quaternion forearm;
        Vector3 hand;
    };
    ArmPose Pose() const { return {upper->rotation(), forearm->rotation(), hand->position()}; }
    // The arm as the animation alone leaves it this frame.
    ArmPose Animated() {
        joint->SetEnabled(false);
        engine.Step();
        const ArmPose pose = Pose();
        joint->SetEnabled(true);
        return pose;
    }
    Vector3 Shoulder() const { return upper->position(); }
    void PlaceTarget(const Vector3& fromShoulder) {
        target->transform().SetPosition(Shoulder() + fromShoulder);
    }

    engine::Engine engine;
    Ref<GameObject> body;
    Ref<Transform> hips, upper, forearm, hand;
    Ref<engine::anim::Animator> animator;
    Ref<GameObject> target;
    Ref<RealFixedJoint> joint;
};

float Degrees(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Angle(a, b);
}

TEST_F(RealFixedJointTest, StartMakesTheWorkObjectsAndMeasuresTheArm) {
    engine.Step();
    ASSERT_TRUE(joint->armIK);
    ASSERT_TRUE(joint->armRotation);
    EXPECT_EQ(joint->armIK->gameObject().name(), "JointStart");
    EXPECT_EQ(joint->armRotation->gameObject().name(), "JointEnd");
    EXPECT_EQ(joint->armRotation->parent().Get(), joint->armIK.Get());
    EXPECT_NEAR(joint->upperArmLength, kUpperArm, 1e-5f);
    EXPECT_NEAR(joint->forearmLength, kForearm, 1e-5f);
    EXPECT_NEAR(joint->armLength, kUpperArm + kForearm, 1e-5f);
}

// The hand reaches a target within reach however the body is turned and whatever the root is turned to
// for the solve, and the root is left as the animation had it.
TEST_F(RealFixedJointTest, TheHandReachesATargetWithinReachAndTheRootStaysAsItWas) {
    struct Case {
        const char* name;
        Vector3 bodyTurn;
        Vector3 rootTurn;
        Vector3 target;
        float elbowAngle;
    };
    const Case cases[] = {
        {"upright, forward and down", Vector3::zero(), Vector3::zero(), {0.1f, -0.15f, 0.35f}, 0.0f},
        {"turned body, root turned for the solve",
         {0.0f, 90.0f, 0.0f},
         {90.0f, 0.0f, 0.0f},
         {0.3f, 0.1f, 0.2f},
         0.0f},
        {"tilted body, elbow swung",
         {20.0f, -40.0f, 15.0f},
         {0.0f, 30.0f, 0.0f},
         {-0.2f, -0.1f, 0.3f},
         60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->transform().SetRotation(Quaternion::Euler(c.bodyTurn));
        joint->OfsetRotation = c.rootTurn;
        joint->elbowAngle = c.elbowAngle;
        engine.Step();
        PlaceTarget(c.target);
        engine.Step();
        EXPECT_TRUE(Near(hand->position(), target->transform().position(), 2e-3f));
        EXPECT_LT(Degrees(hips->rotation(), Quaternion::Euler(c.bodyTurn)), 0.01f);
        EXPECT_NEAR(Vector3::Distance(Shoulder(), forearm->position()), kUpperArm, 1e-4f);
    }
}

TEST_F(RealFixedJointTest, TransitionBlendsFromTheAnimatedPoseToTheSolvedOneAndIsClamped) {
    body->transform().SetRotation(Quaternion::Euler(0.0f, 120.0f, 0.0f));
    joint->OfsetRotation = {90.0f, 0.0f, 0.0f};
    engine.Step();
    PlaceTarget({0.05f, -0.2f, -0.3f});
    const ArmPose animated = Animated();
    struct Case {
        float transition;
        float clamped;
        bool solved;
    };
    for (const Case c : {Case{0.0f, 0.0f, false}, Case{1.0f, 1.0f, true}, Case{-3.0f, 0.0f, false},
                         Case{5.0f, 1.0f, true}}) {
        SCOPED_TRACE(c.transition);
        joint->Transition = c.transition;
        engine.Step();
        EXPECT_EQ(joint->Transition, c.clamped);
        if (c.solved) {
            EXPECT_TRUE(Near(hand->position(), target->transform().position(), 2e-3f));
        } else {
            EXPECT_LT(Degrees(upper->rotation(), animated.upper), 0.01f);
            EXPECT_LT(Degrees(forearm->rotation(), animated.forearm), 0.01f);
            EXPECT_TRUE(Near(hand->position(), animated.hand, 1e-4f));
        }
    }
    joint->Transition = 0.5f;
    engine.Step();
    const float half = Vector3::Distance(hand->position(), target->transform().position());
    EXPECT_GT(half, 0.01f);
    EXPECT_LT(half, Vector3::Distance(animated.hand, target->transform().position()));
}

// With Transition 0 only the offsets act: added to the Euler angles of the forearm and of the upper arm.
TEST_F(RealFixedJointTest, AtTransitionZeroOnlyTheOffsetsTurnTheArm) {
    engine.Step();
    PlaceTarget({0.0f, -0.2f, 0.3f});
    const ArmPose animated = Animated();
    joint->Transition = 0.0f;
    joint->HandOfsetRotation = {20.0f, 0.0f, 0.0f};
    joint->ForearmOfsetRotation = {0.0f, 0.0f, 30.0f};
    engine.Step();
    const Quaternion upperExpected =
        Quaternion::Euler(animated.upper.eulerAngles() + Vector3(20.0f, 0.0f, 0.0f));
    EXPECT_LT(Degrees(upper->rotation(), upperExpected), 0.05f);
    // The forearm took its offset before the upper arm turned it along.
    const Quaternion forearmOwn =
        Quaternion::Euler(animated.forearm.eulerAngles() + Vector3(0.0f, 0.0f, 30.0f));
    const Quaternion carried = upperExpected * Quaternion::Inverse(animated.upper) * forearmOwn;
    EXPECT_LT(Degrees(forearm->rotation(), carried), 0.05f);
}

TEST_F(RealFixedJointTest, ATargetBeyondReachHasTheArmPointAtItAlmostStraight) {
    engine.Step();
    const Vector3 away = Vector3(0.3f, -0.5f, 1.6f);
    PlaceTarget(away);
    engine.Step();
    const Vector3 toTarget = (target->transform().position() - forearm->position()).normalized();
    EXPECT_GT(Vector3::Dot((hand->position() - forearm->position()).normalized(), toTarget), 0.9999f)
        << "the forearm points at the target";
    const float reach = Vector3::Distance(Shoulder(), hand->position());
    EXPECT_GT(reach, joint->armLength - 0.1f) << "almost straight";
    EXPECT_LT(reach, joint->armLength - 0.01f) << "with a bend left at the elbow";
    EXPECT_GT(Vector3::Dot((hand->position() - Shoulder()).normalized(), away.normalized()), 0.95f);
}

// Nearer than the two bones can fold to, or at the shoulder itself: the upper arm is aimed at the target,
// the forearm keeps its animated bend, the root its rotation, and nothing turns to NaN.
TEST_F(RealFixedJointTest, ATargetTooCloseForATriangleAimsTheUpperArmOnly) {
    body->transform().SetRotation(Quaternion::Euler(0.0f, -70.0f, 0.0f));
    joint->OfsetRotation = {90.0f, 0.0f, 0.0f};
    engine.Step();
    const ArmPose animated = Animated();
    const Quaternion forearmOwn = forearm->localRotation();
    for (const Vector3& near : {Vector3(0.0f, -0.01f, 0.02f), Vector3::zero()}) {
        SCOPED_TRACE(near.magnitude());
        PlaceTarget(near);
        engine.Step();
        EXPECT_LT(Degrees(hips->rotation(), body->transform().rotation()), 0.01f);
        EXPECT_LT(Degrees(forearm->localRotation(), forearmOwn), 0.01f);
        EXPECT_TRUE(Finite(hand->position()));
        if (near == Vector3::zero()) {
            EXPECT_LT(Degrees(upper->rotation(), animated.upper), 0.01f) << "no direction to aim: animated";
        } else {
            EXPECT_GT(Vector3::Dot((forearm->position() - Shoulder()).normalized(), near.normalized()),
                      0.9999f);
        }
    }
}

TEST_F(RealFixedJointTest, ABoneWithoutLengthLeavesTheArmToTheAnimation) {
    forearm->SetLocalPosition(Vector3::zero());
    engine.Step();
    PlaceTarget({0.0f, -0.2f, 0.3f});
    const ArmPose animated = Animated();
    engine.Step();
    EXPECT_LT(Degrees(upper->rotation(), animated.upper), 0.01f);
    EXPECT_TRUE(Finite(hand->position()));
}

// The pose each frame is the same blend of the animated and the solved pose, whether the animator wrote
// the bones that frame or not: the body's animator steps in physics steps, which some frames lack.
TEST_F(RealFixedJointTest, TheBlendAndTheOffsetsDoNotPileUpOnFramesWithoutAnimation) {
    for (const auto mode :
         {engine::anim::AnimatorUpdateMode::Normal, engine::anim::AnimatorUpdateMode::AnimatePhysics}) {
        SCOPED_TRACE(static_cast<int>(mode));
        animator->SetUpdateMode(mode);
        joint->Transition = 0.5f;
        joint->HandOfsetRotation = {10.0f, 0.0f, 0.0f};
        joint->ForearmOfsetRotation = {0.0f, 0.0f, 15.0f};
        engine.RunFor(0.1f);
        PlaceTarget({0.1f, -0.1f, 0.35f});
        engine.RunFor(0.1f);
        const ArmPose first = Pose();
        for (int frame = 0; frame < 12; ++frame) {
            engine.Step();
            EXPECT_LT(Degrees(upper->rotation(), first.upper), 0.01f) << frame;
            EXPECT_LT(Degrees(forearm->rotation(), first.forearm), 0.01f) << frame;
        }
    }
}

// The aim is computed instead of posed on the work objects; it must be the rotation the posed work
// objects give, to the last bit, including a look along no length, which keeps the previous facing.
TEST(RealFixedJointAim, IsWhatTheWorkObjectsGive) {
    engine::Engine engine;
    const Ref<Transform> start = engine::MakeRef(GameObject::Create("Start")->transform());
    const Ref<Transform> end = engine::MakeRef(GameObject::Create("End", start)->transform());
    struct Case {
        Quaternion bone;
        Vector3 origin;
        Vector3 tip;
        Vector3 target;
    };
    const Vector3 at(0.31f, 1.42f, -0.73f);
    const Case cases[] = {
        {Quaternion::Euler(-30.0f, 12.0f, 10.0f), at, at + Vector3(0.1f, -0.3f, 0.05f), Vector3(0.8f, 1.1f, 0.4f)},
        {Quaternion::Euler(80.0f, -140.0f, 3.0f), at, Vector3(-2.0f, 0.5f, 7.0f), Vector3(0.0f, 9.0f, 0.0f)},
        // Straight up: the look's up and forward meet.
        {Quaternion::Euler(5.0f, 5.0f, 5.0f), at, at + Vector3(0.0f, 0.5f, 0.0f), at + Vector3(0.0f, -2.0f, 0.0f)},
        // No length to the tip, then none to the target: the facing carries over from the case before.
        {Quaternion::Euler(-60.0f, 33.0f, -20.0f), at, at, Vector3(1.0f, 1.0f, 1.0f)},
        {Quaternion::Euler(10.0f, 200.0f, 40.0f), at, Vector3(3.0f, -1.0f, 2.0f), at},
        {Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3(1e4f, 2.0f, -1e4f), Vector3(1e4f + 0.01f, 2.0f, -1e4f),
         Vector3(-5.0f, 2.0f, 3.0f)},
    };
    Quaternion facing = Quaternion::identity();
    for (const Case& c : cases) {
        start->SetPosition(c.origin);
        start->LookAt(c.tip);
        end->SetPositionAndRotation(c.origin, c.bone);
        start->LookAt(c.target);
        const Quaternion posed = end->rotation();
        const Quaternion computed = RealFixedJoint::CarriedRotation(c.bone, c.origin, c.tip, c.target, facing);
        EXPECT_EQ(computed.x, posed.x);
        EXPECT_EQ(computed.y, posed.y);
        EXPECT_EQ(computed.z, posed.z);
        EXPECT_EQ(computed.w, posed.w);
        const Quaternion left = start->rotation();
        EXPECT_TRUE(facing.x == left.x && facing.y == left.y && facing.z == left.z && facing.w == left.w);
    }
}

}  // namespace
