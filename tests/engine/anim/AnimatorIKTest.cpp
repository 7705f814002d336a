/*
 * Checks the animator's IK pass on a humanoid that plays a single idle state. A test puts a
 * function into the handler's pass, steps the engine, then reads the bones. Goals are set from
 * inside OnAnimatorIK, so they shape the pose of that same step and have to be set again for the
 * next one. The tests cover look-at, the two-bone solving of arm and leg, rotation goals, and
 * which behaviours the pass calls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestSupport.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"

namespace engine::anim::test {
namespace {

// Sets IK goals in the animator's IK pass, as the game's hand and look-at handlers do.
class IKHandler : public Behaviour {
    ENGINE_COMPONENT(IKHandler)
public:
    IKHandler() = default;
    // A copy takes over only the Behaviour part; its pass and layers start out empty.
    IKHandler(const IKHandler& other) : Behaviour(other) {}
    void OnAnimatorIK(int layerIndex) override {
        // Recorded before pass is looked at, so calls are counted even while pass is null.
        layers.push_back(layerIndex);
        if (pass) {
            // The handler has to share its object with an Animator, because the result is
            // dereferenced.
            pass(*GetComponent<Animator>());
        }
    }
    std::function<void(Animator&)> pass;
    std::vector<int> layers;
};

// Takes no part in the IK pass.
class Bystander : public Behaviour {
    ENGINE_COMPONENT(Bystander)
public:
    Bystander() = default;
    Bystander(const Bystander& other) : Behaviour(other) {}
};

class AnimatorIK : public AnimatorFixture {
protected:
    AnimatorIK() {
        const Ref<GameObject> body = GameObject::Create("Body");
        animator = AnimateHumanoid(*body, OneStateController("Humanoid", "Grounded", HumanoidClips::Create().idle));
        handler = body->AddComponent<IKHandler>();
    }
    // The role must have a bone in the avatar, because the result is dereferenced. After a step
    // this reads the pose with IK already applied.
    Transform& Bone(HumanBodyBones role) const { return *animator->GetBoneTransform(role); }

    Ref<Animator> animator;
    Ref<IKHandler> handler;
};

TEST_F(AnimatorIK, LookAtTurnsTheHeadTowardsAPoint) {
    const Vector3 head = Bone(HumanBodyBones::Head).position();
    const Vector3 target = head + Vector3(3.0f, 1.0f, 2.0f);
    handler->pass = [target](Animator& a) {
        a.SetLookAtWeight(1.0f, 0.2f, 1.0f, 0.0f, 0.0f);
        a.SetLookAtPosition(target);
    };
    engine.Step();
    const Transform& headBone = Bone(HumanBodyBones::Head);
    // The target was fixed before the step, but the chest's share of the turn also moves the head,
    // so the wanted direction is taken from where the head ended up.
    EXPECT_LT(Vector3::Angle(headBone.forward(), target - headBone.position()), 1.0f);
    // The body weight turned the chest a little too.
    EXPECT_GT(Quaternion::Angle(Bone(HumanBodyBones::Chest).rotation(), Quaternion::identity()), 1.0f);
    EXPECT_EQ(handler->layers, std::vector<int>{0});
}

TEST_F(AnimatorIK, LookAtClampAndWeightLimitTheTurn) {
    struct Case {
        float weight;
        float clamp;
        float expectedAngle;
    };
    // A target straight to the right: 90 degrees from where the body faces.
    const Case cases[] = {{1.0f, 0.0f, 90.0f}, {1.0f, 0.75f, 45.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    // The expected angles fit a limit of 180 * (1 - clamp) degrees: 0.75 leaves 45, 1 leaves
    // nothing, and 0 leaves more than the 90 that are needed. With weight 0 the head keeps the
    // clip's pose, whatever the clamp.
    for (const Case& c : cases) {
        handler->pass = [this, c](Animator& a) {
            // With a body weight of 0 the head makes the whole turn alone, so its angle can be
            // compared with the limit directly.
            a.SetLookAtWeight(c.weight, 0.0f, 1.0f, 0.0f, c.clamp);
            a.SetLookAtPosition(Bone(HumanBodyBones::Head).position() + Vector3(10.0f, 0.0f, 0.0f));
        };
        engine.Step();
        EXPECT_NEAR(Vector3::Angle(Bone(HumanBodyBones::Head).forward(), Vector3::forward()), c.expectedAngle,
                    1.0f)
            << "weight " << c.weight << " clamp " << c.clamp;
    }
}

TEST_F(AnimatorIK, HandGoalIsReachedByTheTwoBoneSolver) {
    const Vector3 shoulder = Bone(HumanBodyBones::LeftUpperArm).position();
    struct Case {
        Vector3 offset;
        float weight;
    };
    // The goals lie about 0.42, 0.37 and 0.36 from the shoulder. That is within the arm's reach of
    // 0.28 + 0.26 = 0.54, so the hand can meet each of them with a bent elbow.
    const Case cases[] = {
        {{-0.1f, -0.2f, 0.35f}, 1.0f}, {{0.2f, 0.1f, 0.3f}, 1.0f}, {{0.0f, -0.3f, 0.2f}, 1.0f}};
    for (const Case& c : cases) {
        const Vector3 goal = shoulder + c.offset;
        const Vector3 hint = shoulder + Vector3(-0.5f, -0.2f, -0.3f);
        handler->pass = [goal, hint](Animator& a) {
            a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
            a.SetIKPosition(AvatarIKGoal::LeftHand, goal);
            // Set without a rotation weight: it must not turn the hand.
            a.SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::Euler(0.0f, 0.0f, 90.0f));
            a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1.0f);
            a.SetIKHintPosition(AvatarIKHint::LeftElbow, hint);
        };
        engine.Step();
        EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::LeftHand).position(), goal), 0.002f);
        EXPECT_GT(Quaternion::Angle(Bone(HumanBodyBones::LeftHand).rotation(),
                                    Quaternion::Euler(0.0f, 0.0f, 90.0f)),
                  10.0f);
        // The elbow bends towards the hint's side of the shoulder-to-hand line.
        const Vector3 line = (goal - shoulder).normalized();
        // Projecting out the part along the shoulder-to-hand line leaves only the side the elbow
        // bends to. A positive dot product with the hint, projected the same way, means both are
        // on the same side.
        const Vector3 elbow =
            Vector3::ProjectOnPlane(Bone(HumanBodyBones::LeftLowerArm).position() - shoulder, line);
        const Vector3 towardsHint = Vector3::ProjectOnPlane(hint - shoulder, line);
        EXPECT_GT(Vector3::Dot(elbow, towardsHint), 0.0f);
        // The upper arm and forearm keep their lengths.
        EXPECT_NEAR(Vector3::Distance(Bone(HumanBodyBones::LeftUpperArm).position(),
                                      Bone(HumanBodyBones::LeftLowerArm).position()),
                    0.28f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(Bone(HumanBodyBones::LeftLowerArm).position(),
                                      Bone(HumanBodyBones::LeftHand).position()),
                    0.26f, 1e-4f);
    }
}

TEST_F(AnimatorIK, OutOfReachGoalStretchesTheArmTowardsIt) {
    const Vector3 shoulder = Bone(HumanBodyBones::LeftUpperArm).position();
    // The goal is 2.0 away but the arm is only 0.54 long, so the hand should stop at full stretch
    // on the line to the goal.
    const Vector3 goal = shoulder + Vector3(0.0f, 0.0f, 2.0f);
    handler->pass = [goal](Animator& a) {
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a.SetIKPosition(AvatarIKGoal::LeftHand, goal);
    };
    engine.Step();
    const Vector3 hand = Bone(HumanBodyBones::LeftHand).position();
    EXPECT_NEAR(Vector3::Distance(shoulder, hand), 0.54f, 1e-3f);
    EXPECT_LT(Vector3::Angle(hand - shoulder, goal - shoulder), 0.5f);
}

TEST_F(AnimatorIK, RotationGoalTurnsTheHandByItsWeightAndGoalsLastOnePass) {
    const Quaternion wanted = Quaternion::Euler(0.0f, 0.0f, 90.0f);
    handler->pass = [wanted](Animator& a) {
        a.SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
        a.SetIKRotation(AvatarIKGoal::RightHand, wanted);
    };
    engine.Step();
    EXPECT_LT(Quaternion::Angle(Bone(HumanBodyBones::RightHand).rotation(), wanted), 0.1f);
    // Once the handler stops, the clip's pose shows again.
    handler->pass = nullptr;
    // The handler is still called but sets no goal. The idle clip leaves this hand unturned, so
    // identity shows that nothing of the last goal remains.
    engine.Step();
    EXPECT_LT(Quaternion::Angle(Bone(HumanBodyBones::RightHand).rotation(), Quaternion::identity()), 0.1f);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 0.0f);
}

TEST_F(AnimatorIK, FootGoalWithKneeHint) {
    const Vector3 hip = Bone(HumanBodyBones::RightUpperLeg).position();
    const Vector3 goal = hip + Vector3(0.0f, -0.6f, 0.3f);
    handler->pass = [goal, hip](Animator& a) {
        a.SetIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
        a.SetIKPosition(AvatarIKGoal::RightFoot, goal);
        a.SetIKHintPositionWeight(AvatarIKHint::RightKnee, 1.0f);
        a.SetIKHintPosition(AvatarIKHint::RightKnee, hip + Vector3(0.0f, -0.3f, 1.0f));
    };
    engine.Step();
    EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::RightFoot).position(), goal), 0.002f);
    // The knee points forwards, where the hint is.
    const Vector3 knee = Bone(HumanBodyBones::RightLowerLeg).position();
    // Halfway along the line from hip to goal z is 0.15, so a knee beyond that is bent forwards.
    EXPECT_GT(knee.z, hip.z + 0.15f);
}

TEST_F(AnimatorIK, EveryPassCallsTheBehavioursThatTakeItAndStopsAskingTheOthers) {
    const Ref<Bystander> bystander = animator->gameObject().AddComponent<Bystander>();
    const Ref<Bystander> sleeper = animator->gameObject().AddComponent<Bystander>();
    sleeper->SetEnabled(false);
    handler->pass = [](Animator& a) {
        a.SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        a.SetLookAtPosition(Vector3(3.0f, 1.6f, 2.0f));
    };
    for (int step = 0; step < 3; ++step) {
        engine.Step();
    }
    // One call a step, for the only layer, 0.
    EXPECT_EQ(handler->layers, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(handler->handlesAnimatorIK());
    // Bystander does not override OnAnimatorIK. The first pass finds that out, and the flag then
    // stays false.
    EXPECT_FALSE(bystander->handlesAnimatorIK());
    // A disabled behaviour is not asked, so nothing is known of it yet.
    EXPECT_TRUE(sleeper->handlesAnimatorIK());
    // Its goals still hold for one pass only, as before.
    handler->pass = nullptr;
    const Quaternion turned = Bone(HumanBodyBones::Head).localRotation();
    engine.Step();
    // The handler is called a fourth time although its pass is null: what counts is the override,
    // not whether it sets goals.
    EXPECT_EQ(handler->layers.size(), 4u);
    EXPECT_NE(Bone(HumanBodyBones::Head).localRotation(), turned);
    // Behaviours that join later, or wake, are heard from their first pass on.
    const Ref<IKHandler> late = animator->gameObject().AddComponent<IKHandler>();
    sleeper->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(late->layers, std::vector<int>{0});
    EXPECT_FALSE(sleeper->handlesAnimatorIK());
    // The fifth call shows that a late joiner does not push out a behaviour already being called.
    EXPECT_EQ(handler->layers.size(), 5u);
}

}  // namespace
}  // namespace engine::anim::test
