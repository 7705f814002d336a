#include "game/character/ik/RealFixedJoint.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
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

// Two arms built alike, one left to itself and one solved in full after every frame. A frame that changes
// none of what the solve reads may skip the solve, and the arm must then stand exactly as the full solve
// leaves the other one.
class RealFixedJointRepeat : public ::testing::TestWithParam<bool> {
protected:
    struct Arm {
        Ref<Transform> car, seat, hips, spine, upper, forearm, hand, wheel, grip, otherGrip;
        // A two-bone limb on the spine beside the arm, and a point on the upper arm off the forearm.
        Ref<Transform> stray, strayTip, pad;
        Ref<RealFixedJoint> joint;
    };

    static Ref<Transform> Child(const char* name, const Ref<Transform>& parent, const Vector3& at,
                                const Quaternion& turn = Quaternion::identity()) {
        const Ref<GameObject> object = GameObject::Create(name, parent);
        object->transform().SetLocalPosition(at);
        object->transform().SetLocalRotation(turn);
        return engine::MakeRef(object->transform());
    }

    // A seated rig in a car, reaching for a grip on the steering wheel, as a driver's arm does; with the
    // parameter set, an animator that holds the arm and steps only in physics steps, which some frames lack.
    Arm Build(const char* name) const {
        Arm arm;
        // Upright, as a parked car stands, with every length a sum of halves: each pose read back from the
        // world is the one written, the root turned upright for the solve goes back to its own bits, and
        // the solve repeats itself exactly.
        arm.car = engine::MakeRef(GameObject::Create(name)->transform());
        arm.car->SetPosition({3.0f, 0.5f, -7.25f});
        arm.seat = Child("Seat", arm.car, {-0.375f, -0.25f, -0.125f});
        arm.hips = Child("hips", arm.seat, {0.0f, 1.0f, 0.0f});
        arm.spine = Child("spine", arm.hips, {0.0f, 0.25f, 0.0f});
        arm.upper =
            Child("upper_arm", arm.spine, {0.25f, 0.25f, 0.0f}, Quaternion::Euler(-20.0f, 5.0f, 10.0f));
        arm.forearm =
            Child("forearm", arm.upper, {0.0f, -0.3125f, 0.0f}, Quaternion::Euler(-30.0f, 0.0f, 0.0f));
        arm.hand = Child("hand", arm.forearm, {0.0f, -0.25f, 0.0f});
        arm.wheel =
            Child("Steering Wheel", arm.car, {-0.375f, 1.0f, 0.25f}, Quaternion::Euler(70.0f, 0.0f, 0.0f));
        arm.grip = Child("Grip", arm.wheel, {0.25f, 0.0f, -0.25f});
        arm.otherGrip = Child("Other Grip", arm.wheel, {0.0f, 0.0f, -0.25f});
        arm.stray = Child("stray", arm.spine, {-0.25f, 0.25f, 0.0f});
        arm.strayTip = Child("stray tip", arm.stray, {0.0f, -0.25f, 0.0f});
        arm.pad = Child("pad", arm.upper, {0.0625f, -0.5f, 0.0f});
        if (GetParam()) {
            const auto animator = arm.seat->gameObject().AddComponent<engine::anim::Animator>();
            auto clip = std::make_shared<engine::anim::AnimationClip>("Hold", 1.0f, true);
            clip->SetRotationKeys("hips/spine/upper_arm", {{0.0f, Quaternion::Euler(-25.0f, 5.0f, 10.0f)}});
            clip->SetRotationKeys("hips/spine/upper_arm/forearm",
                                  {{0.0f, Quaternion::Euler(-35.0f, 0.0f, 0.0f)}});
            animator->SetRuntimeAnimatorController(test_support::OneStateController("Arm", "Hold", clip));
            animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::AnimatePhysics);
        }
        arm.joint = arm.upper->gameObject().AddComponent<RealFixedJoint>();
        arm.joint->Forearm = arm.forearm;
        arm.joint->Hand = arm.hand;
        arm.joint->Target = arm.grip;
        arm.joint->RooTransform = arm.hips;
        arm.joint->OfsetRotation = Vector3::zero();
        arm.joint->ForearmOfsetRotation = Vector3::zero();
        arm.joint->HandOfsetRotation = Vector3::zero();
        arm.joint->Transition = 1.0f;
        arm.joint->elbowAngle = -40.0f;
        return arm;
    }

    static bool SameBits(float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }
    static ::testing::AssertionResult SameBits(const Vector3& a, const Vector3& b) {
        if (SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                             << ", " << b.y << ", " << b.z << ")";
    }
    static ::testing::AssertionResult SameBits(const Quaternion& a, const Quaternion& b) {
        if (SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
               << ", " << b.z << ", " << b.w << ")";
    }

    void ExpectSame(const Arm& skipping, const Arm& plain) const {
        const std::pair<Ref<Transform>, Ref<Transform>> bones[] = {{skipping.hips, plain.hips},
                                                                   {skipping.spine, plain.spine},
                                                                   {skipping.upper, plain.upper},
                                                                   {skipping.forearm, plain.forearm},
                                                                   {skipping.hand, plain.hand}};
        for (const auto& [mine, theirs] : bones) {
            if (!mine || !theirs) {
                EXPECT_EQ(!mine, !theirs);
                continue;
            }
            SCOPED_TRACE(mine->gameObject().name());
            EXPECT_TRUE(SameBits(mine->localPosition(), theirs->localPosition()));
            EXPECT_TRUE(SameBits(mine->localRotation(), theirs->localRotation()));
            EXPECT_TRUE(SameBits(mine->position(), theirs->position()));
            EXPECT_TRUE(SameBits(mine->rotation(), theirs->rotation()));
        }
    }

    // One frame, the plain arm solved in full where its late pass would be: nothing runs after it.
    void Frame(const Arm& plain) {
        engine.Step();
        plain.joint->SolveArm();
    }

    engine::Engine engine;
};

TEST_P(RealFixedJointRepeat, StandsAsTheFullSolveLeavesItWhateverChanges) {
    struct Case {
        const char* name;
        std::function<void(Arm&)> change;
        // Before the arms settle; an arm so set up may not settle.
        std::function<void(Arm&)> setup = nullptr;
    };
    // Normalized, they are not yet as normalizing leaves them: a bone given one is restored to other bits.
    const Quaternion unsettled(-0.731271505355835f, 0.6948674917221069f, 0.5275492668151855f,
                               -0.48986193537712097f);
    const Quaternion unsettledTwice(-0.8304430246353149f, 0.3211713135242462f, 0.8195542693138123f,
                                    0.5646057724952698f);
    const Case cases[] = {
        {"nothing", [](Arm&) {}},
        {"the grip moves",
         [](Arm& a) {
             a.grip->SetLocalPosition({0.23f, 0.01f, -0.24f});
         }},
        {"the car moves",
         [](Arm& a) {
             a.car->SetPosition({3.5f, 0.5f, -7.0f});
         }},
        {"the car turns", [](Arm& a) { a.car->SetRotation(Quaternion::Euler(1.0f, 45.0f, -2.0f)); }},
        // Turned upright for the solve and back, the root comes back with other bits, frame after frame.
        {"the car, the root and the spine turn",
         [](Arm& a) {
             a.car->SetPositionAndRotation({3.1f, 0.4f, -7.3f}, Quaternion::Euler(2.0f, 37.0f, -1.5f));
             a.hips->SetLocalRotation(Quaternion::Euler(-5.0f, 0.0f, 0.0f));
             a.spine->SetLocalRotation(Quaternion::Euler(12.0f, 0.0f, 0.0f));
         }},
        {"the seat slides",
         [](Arm& a) {
             a.seat->SetLocalPosition({-0.375f, -0.25f, -0.2f});
         }},
        {"the wheel turns", [](Arm& a) { a.wheel->SetLocalRotation(Quaternion::Euler(70.0f, 0.0f, 25.0f)); }},
        {"the root turns", [](Arm& a) { a.hips->SetLocalRotation(Quaternion::Euler(-8.0f, 4.0f, 0.0f)); }},
        {"the root moves",
         [](Arm& a) {
             a.hips->SetLocalPosition({0.0f, 1.0f, 0.0625f});
         }},
        {"the root grows",
         [](Arm& a) {
             a.hips->SetLocalScale({1.0f, 1.25f, 1.0f});
         }},
        {"the spine bends", [](Arm& a) { a.spine->SetLocalRotation(Quaternion::Euler(20.0f, 3.0f, 0.0f)); }},
        {"the upper arm is written",
         [](Arm& a) { a.upper->SetLocalRotation(Quaternion::Euler(-10.0f, 0.0f, 0.0f)); }},
        {"the forearm is written",
         [](Arm& a) { a.forearm->SetLocalRotation(Quaternion::Euler(-50.0f, 0.0f, 5.0f)); }},
        {"the upper arm is written unsettled, half the blend",
         [&](Arm& a) {
             a.upper->SetLocalRotation(unsettledTwice);
             a.joint->Transition = 0.5f;
         }},
        {"the forearm is written unsettled", [&](Arm& a) { a.forearm->SetLocalRotation(unsettled); }},
        {"the hand moves",
         [](Arm& a) {
             a.hand->SetLocalPosition({0.0f, -0.27f, 0.01f});
         }},
        {"the forearm is scaled",
         [](Arm& a) {
             a.forearm->SetLocalScale({1.0f, 1.25f, 1.0f});
         }},
        {"half the blend", [](Arm& a) { a.joint->Transition = 0.5f; }},
        {"a blend past the end", [](Arm& a) { a.joint->Transition = 3.0f; }},
        {"an elbow angle", [](Arm& a) { a.joint->elbowAngle = 15.0f; }},
        {"a root turn for the solve",
         [](Arm& a) {
             a.joint->OfsetRotation = {0.0f, 20.0f, 0.0f};
         }},
        {"a forearm offset",
         [](Arm& a) {
             a.joint->ForearmOfsetRotation = {0.0f, 0.0f, 10.0f};
         }},
        {"a hand offset",
         [](Arm& a) {
             a.joint->HandOfsetRotation = {5.0f, 0.0f, 0.0f};
         }},
        {"a longer upper arm", [](Arm& a) { a.joint->upperArmLength += 0.0625f; }},
        {"a longer forearm", [](Arm& a) { a.joint->forearmLength += 0.0625f; }},
        {"a longer arm", [](Arm& a) { a.joint->armLength -= 0.0625f; }},
        {"another grip", [](Arm& a) { a.joint->Target = a.otherGrip; }},
        {"a grip under the root", [](Arm& a) { a.grip->SetParent(a.spine); }},
        {"another forearm", [](Arm& a) { a.joint->Forearm = a.hand; }},
        {"a hand off the forearm, the forearm written",
         [](Arm& a) { a.forearm->SetLocalRotation(Quaternion::Euler(-50.0f, 0.0f, 5.0f)); },
         [](Arm& a) { a.joint->Hand = a.pad; }},
        {"the limb beside as forearm and hand, the upper arm written",
         [](Arm& a) { a.upper->SetLocalRotation(Quaternion::Euler(-10.0f, 0.0f, 0.0f)); },
         [](Arm& a) {
             a.joint->Forearm = a.stray;
             a.joint->Hand = a.strayTip;
         }},
        {"no root", [](Arm& a) { a.joint->RooTransform = nullptr; }},
        {"the spine moves to the seat and the root's object goes",
         [](Arm& a) {
             a.spine->SetParent(a.seat);
             engine::Object::DestroyImmediate(engine::MakeRef(a.hips->gameObject()));
         }},
        {"the spine moves to the seat", [](Arm& a) { a.spine->SetParent(a.seat); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arm skipping = Build("Skipping");
        Arm plain = Build("Plain");
        if (c.setup) {
            c.setup(skipping);
            c.setup(plain);
        }
        // The first frame starts both; from then on only the test solves the plain arm.
        engine.Step();
        plain.joint->SetEnabled(false);
        for (int frame = 0; frame < 3; ++frame)
            Frame(plain);
        ExpectSame(skipping, plain);
        // Settled, an arm that nothing animates is not written at all: each change meets an arm that skips
        // its solve, unless the arm is set up so that it cannot.
        if (!GetParam() && !c.setup) {
            const uint64_t writes = skipping.upper->writeVersion();
            Frame(plain);
            ASSERT_EQ(skipping.upper->writeVersion(), writes);
        }
        c.change(skipping);
        c.change(plain);
        for (int frame = 0; frame < 8; ++frame) {
            SCOPED_TRACE(frame);
            Frame(plain);
            ExpectSame(skipping, plain);
        }
        engine::Object::Destroy(engine::MakeRef(skipping.car->gameObject()));
        engine::Object::Destroy(engine::MakeRef(plain.car->gameObject()));
    }
}

INSTANTIATE_TEST_SUITE_P(RealFixedJoint, RealFixedJointRepeat, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AnimatedInPhysicsSteps" : "NotAnimated";
                         });

}  // namespace
