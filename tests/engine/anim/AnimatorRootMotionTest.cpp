/*
 * Checks how a clip's root motion reaches the body: through the transform, through an
 * OnAnimatorMove handler, or through an IRootMotionReceiver on the same object. Clips with a known
 * velocity are played for a known time, and the distance, turn and deltas are compared with the
 * product of the two. The last two tests run a pair of animators side by side, one with step
 * caches and one without, and demand bit-identical results after each step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "AnimTestSupport.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/IRootMotionReceiver.h"
#include "engine/core/Time.h"

namespace engine::anim::test {
namespace {

class AnimatorRootMotion : public AnimatorFixture {
protected:
    // A humanoid body walking: the rig, its avatar and a controller whose only state plays the clip.
    Ref<Animator> MakeWalker(const std::shared_ptr<AnimationClip>& clip) {
        auto controller = OneStateController("Walker", "Grounded", clip);
        controller->AddParameter("Forward", AnimatorControllerParameterType::Float);
        return AnimateHumanoid(*GameObject::Create("Body"), controller);
    }
    // Two animators of one controller whose state plays `motion`, driven by the float `parameter`: the
    // first keeps its answers from step to step, the second works each one out anew.
    std::pair<Ref<Animator>, Ref<Animator>> KeptAndPlain(const std::string& name, const std::shared_ptr<Motion>& motion,
                                                         const std::string& parameter) {
        // The state is named after the motion, which is the name Play needs later on.
        auto controller = OneStateController(name, motion->name, motion);
        controller->AddParameter(parameter, AnimatorControllerParameterType::Float);
        // Both animators share the controller, but parameters and speed are set on each one, so a
        // test has to give both the same inputs before every step.
        const Ref<Animator> kept = AnimateHumanoid(*GameObject::Create("Kept"), controller);
        const Ref<Animator> plain = AnimateHumanoid(*GameObject::Create("Plain"), controller);
        plain->SetStepCaches(false);
        return {kept, plain};
    }
    HumanoidClips clips = HumanoidClips::Create();
};

TEST_F(AnimatorRootMotion, WalkMovesTheBodyByTheClipSpeedTimesTheTime) {
    struct Case {
        std::shared_ptr<AnimationClip> clip;
        Vector3 velocity;
    };
    const Case cases[] = {{clips.walk, {0.0f, 0.0f, HumanoidClips::kWalkSpeed}},
                          {clips.run, {0.0f, 0.0f, HumanoidClips::kRunSpeed}},
                          {clips.sprint, {0.0f, 0.0f, HumanoidClips::kSprintSpeed}},
                          {clips.strafeRight, {HumanoidClips::kStrafeSpeed, 0.0f, 0.0f}},
                          {clips.idle, Vector3::zero()}};
    for (const Case& c : cases) {
        const Ref<Animator> animator = MakeWalker(c.clip);
        // Facing +X: the clip's forward is the body's forward.
        animator->transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        engine.RunFor(2.0f);
        // The clip's velocity is in the body's space. Turned by 90 degrees, a walk along +Z
        // becomes travel along +X, and a strafe along +X becomes travel along -Z.
        const Vector3 expected = Quaternion::Euler(0.0f, 90.0f, 0.0f) * (c.velocity * 2.0f);
        EXPECT_NEAR(Vector3::Distance(animator->transform().position(), expected), 0.0f, 0.01f)
            << c.clip->name;
        EXPECT_NEAR(Vector3::Distance(animator->velocity(), expected / 2.0f), 0.0f, 0.01f) << c.clip->name;
        // Removes this body before the next case, so that only one walker is animated at a time.
        Object::DestroyImmediate(Ref<Object>(&animator->gameObject()));
    }
}

TEST_F(AnimatorRootMotion, SwitchedOffAtRunTimeTheBodyStaysButTheDeltasAreThere) {
    const Ref<Animator> animator = MakeWalker(clips.walk);
    animator->SetApplyRootMotion(false);
    engine.RunFor(1.0f);
    EXPECT_NEAR(animator->transform().position().z, 0.0f, 1e-5f);
    // deltaPosition covers the last step only, 1/60 s of walking, and is worked out even though
    // nothing applies it.
    EXPECT_NEAR(animator->deltaPosition().z, HumanoidClips::kWalkSpeed / 60.0f, 1e-4f);
    animator->SetApplyRootMotion(true);
    engine.RunFor(1.0f);
    // One second of walking and not two: the motion of the time spent switched off is not made up
    // for.
    EXPECT_NEAR(animator->transform().position().z, HumanoidClips::kWalkSpeed, 0.01f);
}

class MoveHandler : public Behaviour {
    ENGINE_COMPONENT(MoveHandler)
public:
    MoveHandler() = default;
    MoveHandler(const MoveHandler& other) : Behaviour(other) {}
    // Records both clocks and the motion from inside the callback, where they belong to the step
    // being handled. It leaves the transform alone, so movement of the body could only come from
    // the animator.
    void OnAnimatorMove() override {
        const Ref<Animator> animator = GetComponent<Animator>();
        stepTimes.push_back(Time::deltaTime());
        animatorTimes.push_back(animator->updateDeltaTime());
        // This gives the clip's speed only if the motion was made with the same step length. A
        // motion made over 1/60 s but divided by 0.02 would come out at 5/6 of the walking speed.
        velocities.push_back(animator->deltaPosition() / Time::deltaTime());
        rotation = animator->rootRotation();
    }
    std::vector<float> stepTimes;
    std::vector<float> animatorTimes;
    std::vector<Vector3> velocities;
    Quaternion rotation;
};

TEST_F(AnimatorRootMotion, OnAnimatorMoveTakesTheMotionWithTheStepItAdvanced) {
    struct Case {
        AnimatorUpdateMode mode;
        float step;
    };
    // In Normal mode the animator follows the frame of 1/60 s, in AnimatePhysics the fixed step of
    // 0.02 s.
    const Case cases[] = {{AnimatorUpdateMode::Normal, 1.0f / 60.0f},
                          {AnimatorUpdateMode::AnimatePhysics, 0.02f}};
    for (const Case& c : cases) {
        const Ref<Animator> animator = MakeWalker(clips.walk);
        animator->SetUpdateMode(c.mode);
        const Ref<MoveHandler> handler = animator->gameObject().AddComponent<MoveHandler>();
        engine.RunFor(0.5f);
        // Without any call the loop below would check nothing and the test would pass.
        ASSERT_FALSE(handler->stepTimes.empty());
        for (size_t i = 0; i < handler->stepTimes.size(); ++i) {
            EXPECT_NEAR(handler->stepTimes[i], c.step, 1e-6f);
            EXPECT_NEAR(handler->animatorTimes[i], c.step, 1e-6f);
            EXPECT_NEAR(handler->velocities[i].z, HumanoidClips::kWalkSpeed, 1e-3f);
        }
        // The handler moves the body; the animator does not move it as well.
        EXPECT_NEAR(animator->transform().position().z, 0.0f, 1e-6f);
        // The walk has no yaw, so the root keeps the heading it started with.
        EXPECT_TRUE(handler->rotation == Quaternion::identity());
        Object::DestroyImmediate(Ref<Object>(&animator->gameObject()));
    }
}

// Stands in for a physics body: it adds up what it is handed and does not touch the transform, so
// the test can tell who received the motion.
class FakeBody : public Component, public IRootMotionReceiver {
    ENGINE_COMPONENT(FakeBody)
public:
    FakeBody() = default;
    FakeBody(const FakeBody& other) : Component(other) {}
    void ApplyRootMotion(const Vector3& deltaPosition, const Quaternion& deltaRotation,
                         float deltaTime) override {
        moved += deltaPosition;
        // The new turn goes on the left, applied after the turn so far.
        turned = deltaRotation * turned;
        time += deltaTime;
    }
    Vector3 moved;
    Quaternion turned;
    float time = 0.0f;
};

TEST_F(AnimatorRootMotion, ABodyOnTheObjectTakesTheMotionInsteadOfTheTransform) {
    auto turning = std::make_shared<AnimationClip>("TurnWalk", 1.0f, true);
    turning->SetRootVelocity(Vector3(0.0f, 0.0f, 1.0f), 90.0f);
    const Ref<Animator> animator = MakeWalker(turning);
    const Ref<FakeBody> body = animator->gameObject().AddComponent<FakeBody>();
    engine.RunFor(1.0f);
    EXPECT_NEAR(body->time, 1.0f, 1e-4f);
    // The receiver does not turn the object, so the deltas all point the same way and add up to
    // 1.0. Along an arc through 90 degrees the distance from start to end would be only about
    // 0.90.
    EXPECT_NEAR(body->moved.magnitude(), 1.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(body->turned, Quaternion::identity()), 90.0f, 0.1f);
    EXPECT_NEAR(animator->transform().position().magnitude(), 0.0f, 1e-6f);
}

TEST_F(AnimatorRootMotion, MirroredStatesMoveAndTurnTheOtherWay) {
    auto clip = std::make_shared<AnimationClip>("StrafeTurn", 1.0f, true);
    clip->SetRootVelocity(Vector3(1.0f, 0.0f, 0.0f), 30.0f);
    clip->SetRotationKeys("thigh.L", {{0.0f, Quaternion::Euler(-20.0f, 0.0f, 0.0f)}});
    const Ref<Animator> animator = MakeWalker(clip);
    auto controller = std::make_shared<AnimatorController>("Mirror");
    // The flag belongs to the state, not the clip, so the clip itself stays unmirrored.
    controller->AddLayer("Base Layer").stateMachine.AddState("Mirrored", clip).mirror = true;
    // Replaces the controller MakeWalker set up, whose state plays the same clip unmirrored.
    animator->SetRuntimeAnimatorController(controller);
    engine.Step();
    EXPECT_LT(animator->deltaPosition().x, 0.0f);
    EXPECT_LT(animator->angularVelocity().y, 0.0f);
    const Transform& right = *animator->GetBoneTransform(HumanBodyBones::RightUpperLeg);
    // Only thigh.L has keys, so the pose on the right leg must come from mirroring. Its -20
    // degrees read as 340, because Euler angles are given from 0 to 360.
    EXPECT_NEAR(right.localEulerAngles().x, 340.0f, 0.1f);
}

// The step's turn is kept while the yaw holds; every change of the blend, the speed or the state
// makes it again, to the bits an animator without kept answers makes.
TEST_F(AnimatorRootMotion, TheTurnOfAStepFollowsEveryChangeOfTheYaw) {
    auto left = std::make_shared<AnimationClip>("TurnLeft", 1.0f, true);
    left->SetRootVelocity(Vector3(0.0f, 0.0f, 1.0f), -30.0f);
    auto right = std::make_shared<AnimationClip>("TurnRight", 1.0f, true);
    right->SetRootVelocity(Vector3(0.0f, 0.0f, 1.0f), 90.0f);
    auto turning = std::make_shared<BlendTree>("Turning");
    turning->blendParameter = "Turn";
    turning->AddChild(left, 0.0f);
    turning->AddChild(right, 1.0f);
    const auto [kept, plain] = KeptAndPlain("Turner", turning, "Turn");
    // Values are repeated so that a kept turn can be used again, and changed so that it has to be
    // dropped. The yaw runs from -30 to 90 degrees a second: 0.5 gives 30, 0.2 gives -6 and 0.75
    // gives 60.
    const float turns[] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 1.0f, 0.2f, 0.0f, 0.0f, 0.75f, 0.75f};
    Quaternion previous;
    for (size_t step = 0; step < std::size(turns); ++step) {
        for (const Ref<Animator>& animator : {kept, plain}) {
            animator->SetFloat("Turn", turns[step]);
            // Step 9 changes the speed alone. Turn stays at 0, but the step's yaw goes from -0.5
            // to -1 degree, so a turn kept by the blend parameter alone would be out of date.
            animator->SetSpeed(step == 9 ? 2.0f : 1.0f);
        }
        engine.Step();
        const std::string where = "step " + std::to_string(step);
        const Quaternion a = kept->deltaRotation();
        const Quaternion b = plain->deltaRotation();
        // Comparing bytes also tells 0 from -0 and catches a difference in the last bit, which a
        // comparison with a tolerance would let through.
        EXPECT_TRUE(std::memcmp(&a, &b, sizeof(a)) == 0) << where;
        const Quaternion c = kept->rootRotation();
        const Quaternion d = plain->rootRotation();
        EXPECT_TRUE(std::memcmp(&c, &d, sizeof(c)) == 0) << where;
        // The blend moves the turn whenever the parameter or the speed does.
        if (step > 0 && (turns[step] != turns[step - 1] || step == 9 || step == 10)) {
            // Equal results would also come from two animators that are both stuck, so the turn
            // itself has to change here.
            EXPECT_FALSE(std::memcmp(&a, &previous, sizeof(a)) == 0) << where;
        }
        previous = a;
    }
}

// A step whose root motion holds (a still root, a figure that does not turn) keeps what it worked out;
// every input that moves makes it again, to the bits an animator without kept answers makes.
TEST_F(AnimatorRootMotion, KeptRootMotionIsWhatWorkingItOutAgainGives) {
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    walk->SetRootVelocity(Vector3(0.2f, 0.0f, 1.5f), 40.0f);
    auto rest = std::make_shared<AnimationClip>("Rest", 0.7f, true);
    rest->SetRootVelocity(Vector3::zero());
    // This clip does not loop, so its time can run past the end. Its curves are constant zeros, so
    // it stands still by way of curves, where Rest does so by a zero velocity.
    auto pause = std::make_shared<AnimationClip>("Pause", 0.5f, false);
    pause->SetRootMotion({AnimationCurve::Constant(0.0f, 0.5f, 0.0f), AnimationCurve::Constant(0.0f, 0.5f, 0.0f),
                          AnimationCurve::Constant(0.0f, 0.5f, 0.0f), AnimationCurve::Constant(0.0f, 0.5f, 0.0f)});
    auto blend = std::make_shared<BlendTree>("Blend");
    blend->blendParameter = "Forward";
    // Forward picks the mix: 0 is Rest, 1 is Walk, 2 is Pause, and 1.5 is half Walk and half
    // Pause.
    blend->AddChild(rest, 0.0f);
    blend->AddChild(walk, 1.0f);
    blend->AddChild(pause, 2.0f);
    const auto [kept, plain] = KeptAndPlain("Stroller", blend, "Forward");
    struct Step {
        float forward;
        float speed;
        // Turned by others before the step.
        float heading;
        // Scales the game time of the step for both animators; 0 stops the game's clock while the
        // animator's own speed stays as it is.
        float timeScale;
    };
    // Still, walking, still again; the body turned by hand while still; paused by the animator's speed
    // and by the game's time; the blend's weights turning the still clips' zeros into -0 and back; a
    // one-shot held past its end, then played backwards.
    const Step steps[] = {{0.0f, 1.0f, 0.0f, 1.0f},   {0.0f, 1.0f, 0.0f, 1.0f},   {0.0f, 1.0f, 30.0f, 1.0f},
                          {0.0f, 1.0f, 30.0f, 1.0f},  {0.0f, 1.0f, 30.0f, 0.5f},  {1.0f, 1.0f, 30.0f, 1.0f},
                          {1.0f, 1.0f, 30.0f, 1.0f},  {1.0f, 1.0f, 30.0f, 0.25f}, {0.5f, 1.0f, 30.0f, 1.0f},
                          {0.5f, 0.0f, 30.0f, 1.0f},  {0.5f, 0.0f, -90.0f, 1.0f}, {0.5f, 1.0f, -90.0f, 0.0f},
                          {0.0f, 2.0f, -90.0f, 1.0f}, {0.0f, 2.0f, -90.0f, 1.0f}, {1.5f, 1.0f, -90.0f, 1.0f},
                          {2.0f, 1.0f, -90.0f, 1.0f}, {2.0f, 1.0f, -90.0f, 1.0f}, {2.0f, 3.0f, 10.0f, 1.0f},
                          {0.0f, -1.0f, 10.0f, 1.0f}};
    // Compares everything the root motion feeds, from the step's deltas and velocities to the root
    // and the transform, so a stale value shows up at the step where it first appears.
    const auto ExpectSame = [&](const std::string& where) {
        const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
        EXPECT_TRUE(same(kept->deltaPosition(), plain->deltaPosition())) << where;
        EXPECT_TRUE(same(kept->deltaRotation(), plain->deltaRotation())) << where;
        EXPECT_TRUE(same(kept->velocity(), plain->velocity())) << where;
        EXPECT_TRUE(same(kept->angularVelocity(), plain->angularVelocity())) << where;
        EXPECT_TRUE(same(kept->rootPosition(), plain->rootPosition())) << where;
        EXPECT_TRUE(same(kept->rootRotation(), plain->rootRotation())) << where;
        EXPECT_TRUE(same(kept->transform().position(), plain->transform().position())) << where;
        EXPECT_TRUE(same(kept->transform().rotation(), plain->transform().rotation())) << where;
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (const Ref<Animator>& animator : {kept, plain}) {
            animator->SetFloat("Forward", steps[i].forward);
            animator->SetSpeed(steps[i].speed);
            // The heading is set only when it changes. Setting it at every step would wipe out the
            // turn the walk has built up and hide a difference between the two animators.
            if (i > 0 && steps[i].heading != steps[i - 1].heading) {
                animator->transform().SetRotation(Quaternion::Euler(0.0f, steps[i].heading, 0.0f));
            }
        }
        Time::SetTimeScale(steps[i].timeScale);
        engine.Step();
        ExpectSame("step " + std::to_string(i));
    }
    // The same stretch of the clip over game steps of other lengths: the same motion, other velocities.
    for (const float scale : {1.0f, 0.5f, 0.5f, 2.0f}) {
        for (const Ref<Animator>& animator : {kept, plain}) {
            animator->SetFloat("Forward", 1.0f);
            // The two scales cancel out. At 0.5 the game step is 1/120 s and the speed 2, so the
            // clip still advances 1/60 s, while the velocity doubles because the same motion takes
            // half the time.
            animator->SetSpeed(1.0f / scale);
            // Going back to a quarter of the state before each step makes every pass cover the
            // same stretch. The heading is reset below for the same reason, as the walk turns the
            // body.
            animator->Play("Blend", 0, 0.25f);
            animator->transform().SetRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f));
        }
        Time::SetTimeScale(scale);
        engine.Step();
        ExpectSame("time scale " + std::to_string(scale));
    }
    // The time scale is a global setting, so it is put back once the loop has ended at 2.
    Time::SetTimeScale(1.0f);
    // The walk moved both the same way.
    EXPECT_GT(kept->transform().position().magnitude(), 0.01f);
}

}  // namespace
}  // namespace engine::anim::test
