/*
 * Runs moves and turns on plain objects in fixed quarter-second steps and compares the pose after
 * each step with the exact fraction of the way. Tests start tweens through the shared Tweener
 * instance, then advance time with PhysicsStep(). Callbacks write to local variables, which shows
 * whether a tween finished and in which step.
 */
#include "game/character/moves/Tweener.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/VectorNear.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using TweenerClass = Game::Character::CharacterController::Tweener;

class Tweener : public testing::Test {
protected:
    Tweener() {
        engine::Log::SetConsoleEnabled(false);
        // A quarter second has an exact binary form, so durations of 0.25, 0.5 and 1 end on a step
        // boundary without rounding. PhysicsStep() must pass the same value to get one physics
        // step a frame.
        engine::Time::SetFixedDeltaTime(0.25f);
    }
    // One frame of one physics step.
    void PhysicsStep() { engine.Step(0.25f); }
    static Ref<Transform> MakeObject(const char* name) {
        return engine::MakeRef(GameObject::Create(name)->transform());
    }

    engine::Engine engine;
};

TEST_F(Tweener, IsMadeUnderTheCameraRootOnFirstUse) {
    TweenerClass& tweener = TweenerClass::Instance();
    // Neither the fixture nor this test creates a GameCamera object, so the parent has to be there
    // as a result of the first Instance() call.
    EXPECT_EQ(tweener.transform().parent()->name(), "GameCamera");
    EXPECT_EQ(tweener.name(), "Tweener");
    EXPECT_EQ(&TweenerClass::Instance(), &tweener);
}

TEST_F(Tweener, AMoveReachesItsTargetInTheStepItsTimeRunsOutAndCallsBackThen) {
    const Ref<Transform> body = MakeObject("Body");
    body->SetPosition({0, 0, 0});
    int finishedInStep = 0;
    int step = 0;
    TweenerClass::Instance().MoveTo(body, {4, 0, 8}, 1.0f, [&] { finishedInStep = step; });

    // One second is four steps, each adding (1, 0, 2). The repeated last entry checks that a fifth
    // step does not overshoot.
    const std::vector<Vector3> expected{{1, 0, 2}, {2, 0, 4}, {3, 0, 6}, {4, 0, 8}, {4, 0, 8}};
    for (const Vector3& position : expected) {
        // Counted before the step runs, so the callback, which reads it by reference, records the
        // number of the step it is called in.
        ++step;
        PhysicsStep();
        EXPECT_TRUE(test_support::Near(body->position(), position)) << "step " << step;
    }
    EXPECT_EQ(finishedInStep, 4);
    EXPECT_EQ(TweenerClass::Instance().RunningCount(), 0u);
}

TEST_F(Tweener, ATurnSlerpsAndATweenOfNoTimeEndsInItsFirstStep) {
    const Ref<Transform> body = MakeObject("Body");
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    TweenerClass::Instance().RotateTo(body, target, 0.5f);
    PhysicsStep();
    // Half of the 0.5 s has passed, so the body stands at half of 90 degrees.
    EXPECT_NEAR(body->eulerAngles().y, 45.0f, 0.01f);
    PhysicsStep();
    EXPECT_NEAR(Quaternion::Angle(body->rotation(), target), 0.0f, 0.01f);

    bool called = false;
    // With no duration there is no fraction to interpolate, yet one step must both place the body
    // and call back.
    TweenerClass::Instance().MoveTo(body, {0, 5, 0}, 0.0f, [&] { called = true; });
    PhysicsStep();
    EXPECT_TRUE(called);
    EXPECT_TRUE(test_support::Near(body->position(), {0, 5, 0}));
}

TEST_F(Tweener, OfTwoTweensOnOneObjectTheLaterOneWins) {
    const Ref<Transform> body = MakeObject("Body");
    TweenerClass::Instance().MoveTo(body, {4, 0, 0}, 1.0f);
    TweenerClass::Instance().MoveTo(body, {0, 0, 4}, 1.0f);
    PhysicsStep();
    // A quarter of the second move alone; any share of the first would show up in x.
    EXPECT_TRUE(test_support::Near(body->position(), {0, 0, 1}));
}

TEST_F(Tweener, ATweenWhoseObjectIsDestroyedIsDroppedAndTheOthersRunOn) {
    const Ref<Transform> doomed = MakeObject("Doomed");
    const Ref<Transform> other = MakeObject("Other");
    bool doomedCalled = false;
    bool otherCalled = false;
    TweenerClass::Instance().MoveTo(doomed, {1, 0, 0}, 0.5f, [&] { doomedCalled = true; });
    TweenerClass::Instance().MoveTo(other, {0, 2, 0}, 0.5f, [&] { otherCalled = true; });
    PhysicsStep();

    // Destroyed after one of its two steps, so the tween is still running when its object goes.
    engine::Object::DestroyImmediate(engine::MakeRef(doomed->gameObject()));
    EXPECT_NO_THROW(PhysicsStep());
    EXPECT_TRUE(test_support::Near(other->position(), {0, 2, 0}));
    EXPECT_TRUE(otherCalled);
    EXPECT_FALSE(doomedCalled);
    EXPECT_EQ(TweenerClass::Instance().RunningCount(), 0u);
}

TEST_F(Tweener, ACallbackMayStartATweenThatRunsFromTheNextStep) {
    const Ref<Transform> body = MakeObject("Body");
    TweenerClass& tweener = TweenerClass::Instance();
    // The callback adds a tween while the finished one is being handled. Were the new one advanced
    // in that same step, y would already be 1 at the first check.
    tweener.MoveTo(body, {1, 0, 0}, 0.25f, [&] { tweener.MoveTo(body, {1, 1, 0}, 0.25f); });
    PhysicsStep();
    EXPECT_TRUE(test_support::Near(body->position(), {1, 0, 0}));
    PhysicsStep();
    EXPECT_TRUE(test_support::Near(body->position(), {1, 1, 0}));
}

}  // namespace
