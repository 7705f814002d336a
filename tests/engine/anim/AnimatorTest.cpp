/*
 * Builds small animator controllers in code, plays them on an Animator frame by frame, and checks
 * the result through state info, parameters, bone yaw, log entries and recorded callbacks. A test
 * lays out states and transitions first, binds the controller to an animator, then sets parameters
 * and advances the engine, because transitions are taken when a step runs. The clips turn or hold
 * a bone at known angles, so a yaw reading tells how far a state has played or how far a fade has
 * blended. An animator runs its own copies of the state behaviours, so the recorders write through
 * shared pointers that the test still holds.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/Time.h"

namespace engine::anim::test {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Inside this namespace the fixture hides the component of the same name, which is why the tests
// spell the component out as engine::anim::Animator.
class Animator : public AnimatorFixture {};

TEST_F(Animator, TriggerFiresItsTransitionOnce) {
    auto controller = std::make_shared<AnimatorController>("Triggered");
    controller->AddParameter("Go", Type::Trigger);
    controller->AddParameter("Back", Type::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    // No default state is named, so the layer starts in the state added first. Adding Act before
    // Idle would change what every check below starts from.
    AnimatorState& idle = layer.stateMachine.AddState("Idle", TurnClip("Idle", "bone", 1.0f, 0.0f, true));
    AnimatorState& act = layer.stateMachine.AddState("Act", TurnClip("Act", "bone", 1.0f, 90.0f, true));
    // AddCondition hands back the transition, which lets the duration be set in the same
    // statement. A duration of zero completes the switch within one step, so the target is already
    // the current state when it is checked.
    idle.AddTransition("Act").AddCondition(Mode::If, 0.0f, "Go").duration = 0.0f;
    act.AddTransition("Idle").AddCondition(Mode::If, 0.0f, "Back").duration = 0.0f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    animator->SetTrigger("Go");
    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Act"));
    animator->SetBool("Back", true);
    engine.Step();
    // Back must be lowered before the extra frames. If it stayed set, a leftover trigger could
    // bounce Idle to Act and home again, and the final check might still find Idle.
    animator->SetBool("Back", false);
    engine.RunFrames(5);
    // The trigger was consumed by the first transition: nothing takes the body back.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // A trigger reset before the step never fires.
    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(Animator, FloatConditionChoosesBetweenTwoStates) {
    struct Case {
        float speed;
        const char* expected;
    };
    // The thresholds leave a dead zone from -0.5 to 0.5: 1.0 is above 0.5, -1.0 is below -0.5, and
    // 0.2 satisfies neither condition, so the third case stays where it began.
    const Case cases[] = {{1.0f, "Forward"}, {-1.0f, "Backward"}, {0.2f, "Idle"}};
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>("Chooser");
        controller->AddParameter("Speed", Type::Float);
        AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
        AnimatorState& idle = layer.stateMachine.AddState("Idle");
        layer.stateMachine.AddState("Forward");
        layer.stateMachine.AddState("Backward");
        idle.AddTransition("Forward").AddCondition(Mode::Greater, 0.5f, "Speed").duration = 0.0f;
        idle.AddTransition("Backward").AddCondition(Mode::Less, -0.5f, "Speed").duration = 0.0f;
        const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
        animator->SetFloat("Speed", c.speed);
        // Forward and Backward have no transitions out, so the second frame cannot undo a choice.
        // For 0.2 it is one more chance to leave Idle wrongly.
        engine.RunFrames(2);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.expected)) << "speed " << c.speed;
    }
}

TEST_F(Animator, IntAndBoolConditions) {
    auto controller = std::make_shared<AnimatorController>("Doors");
    controller->AddParameter("VehicleType", Type::Int);
    controller->AddParameter("LeftOpen", Type::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& closed = layer.stateMachine.AddState("Closed");
    layer.stateMachine.AddState("Open");
    AnimatorStateTransition& open = closed.AddTransition("Open");
    // Both conditions sit on one transition and must hold together. With LeftOpen set and
    // VehicleType at 1 the door stays closed; changing the integer to 2 is what opens it.
    open.AddCondition(Mode::If, 0.0f, "LeftOpen").AddCondition(Mode::Equals, 2.0f, "VehicleType");
    open.duration = 0.0f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    animator->SetBool("LeftOpen", true);
    animator->SetInteger("VehicleType", 1);
    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    animator->SetInteger("VehicleType", 2);
    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    // Taking a transition uses up a trigger but leaves bools and integers as they were, so both
    // values still read back after the move to Open.
    EXPECT_TRUE(animator->GetBool("LeftOpen"));
    EXPECT_EQ(animator->GetInteger("VehicleType"), 2);
}

TEST_F(Animator, NormalizedTimeKeepsGrowingAcrossLoops) {
    auto controller = std::make_shared<AnimatorController>("Loop");
    AnimatorState& grounded =
        controller->AddLayer("Base Layer")
            .stateMachine.AddState("Grounded", TurnClip("Cycle", "bone", 1.0f, 90.0f, true));
    // The pointer is taken from the prototype in the controller, yet it sees what the animator's
    // running copy writes, since both share the float it points to.
    const std::shared_ptr<float> seen =
        grounded.AddStateMachineBehaviour<RecordingBehaviour>().lastNormalizedTime;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    engine.RunFor(0.5f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    engine.RunFor(1.0f);
    info = animator->GetCurrentAnimatorStateInfo(0);
    // After 0.5 s and another 1.0 s of a 1 s clip the time reads 1.5, not a wrapped 0.5. The whole
    // part counts finished cycles and the fraction places the pose: half of 90 degrees is 45.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3f);
    EXPECT_TRUE(info.IsName("Grounded"));
    // A state answers to its short name and also to its path, which begins with the layer name.
    EXPECT_TRUE(info.IsName("Base Layer.Grounded"));
    // State behaviours see the same unwrapped time.
    EXPECT_FLOAT_EQ(*seen, info.normalizedTime);
    EXPECT_FALSE(info.IsName("Fail"));
    // The pose is that of the second cycle's middle.
    EXPECT_NEAR(YawOf(BoneOf(animator)), 45.0f, 0.5f);
}

// Time played is 0.25 s times the multiplier. Forwards that gives 0.25 and 22.5 degrees, doubled
// it gives 0.5 and 45. For -1 the reading is 1 - 0.25 = 0.75, or 67.5 degrees, even though the
// clip does not loop.
TEST_F(Animator, SpeedMultiplierPlaysForwardsOrBackwards) {
    struct Case {
        float multiplier;
        float expectedYaw;
        float expectedTime;
    };
    // A 1 s clip turning 0 -> 90 degrees, a quarter second in.
    const Case cases[] = {{1.0f, 22.5f, 0.25f}, {-1.0f, 67.5f, 0.75f}, {2.0f, 45.0f, 0.5f}};
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>("Transformation");
        controller->AddParameter("SpeedMultipler", Type::Float).defaultFloat = 1.0f;
        AnimatorState& state =
            controller->AddLayer("Base Layer")
                .stateMachine.AddState("Transform", TurnClip("Transform", "bone", 1.0f, 90.0f, false));
        // The flag switches the parameter on as the state's speed factor, and the name has to
        // match the parameter added above letter for letter.
        state.speedParameterActive = true;
        state.speedParameter = "SpeedMultipler";
        const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
        // Set before any frame runs, so the whole quarter second plays at the case's multiplier
        // and none of it at the default of 1.
        animator->SetFloat("SpeedMultipler", c.multiplier);
        engine.RunFor(0.25f);
        EXPECT_NEAR(YawOf(BoneOf(animator)), c.expectedYaw, 0.5f) << c.multiplier;
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_NEAR(info.normalizedTime, c.expectedTime, 1e-3f) << c.multiplier;
        EXPECT_FLOAT_EQ(info.speedMultiplier, c.multiplier);
    }
}

TEST_F(Animator, ExitTimeAndCrossFade) {
    auto controller = std::make_shared<AnimatorController>("Fade");
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& first = layer.stateMachine.AddState("First", TurnClip("Zero", "bone", 1.0f, 0.0f, true));
    layer.stateMachine.AddState("Second", TurnClip("Ninety", "bone", 100.0f, 9000.0f, true));
    AnimatorStateTransition& fade = first.AddTransition("Second");
    fade.hasExitTime = true;
    fade.exitTime = 0.5f;
    // First lasts 1 s, so the exit time of 0.5 falls at 0.5 s and the fade runs until about 0.7 s.
    // The checks at 0.45, 0.55 and 0.85 s land before, inside and after it.
    fade.duration = 0.2f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    engine.RunFor(0.45f);
    EXPECT_FALSE(animator->IsInTransition(0));
    engine.RunFor(0.1f);
    ASSERT_TRUE(animator->IsInTransition(0));
    // While a fade runs, the source remains the current state and the target is reported as the
    // next one. The target becomes current when the fade is over.
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Second"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("First"));
    engine.RunFor(0.3f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Second"));
}

TEST_F(Animator, CrossFadeBlendsThePose) {
    auto controller = std::make_shared<AnimatorController>("Blend");
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    // Both clips hold a fixed angle, so the yaw depends on the blend alone: half of the way from 0
    // to 80 degrees is 40, whatever time either clip has reached.
    layer.stateMachine.AddState("Still", HoldClip("Still", 0.0f));
    layer.stateMachine.AddState("Turned", HoldClip("Turned", 80.0f));
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    engine.Step();
    // A fade over the whole 1 s state, half-way through.
    animator->CrossFade("Turned", 1.0f);
    // One frame of this fade moves the bone by 80 / 60, about 1.3 degrees. The tolerance of 1
    // degree therefore notices a fade that runs a whole frame early or late.
    engine.RunFor(0.5f);
    EXPECT_NEAR(YawOf(BoneOf(animator)), 40.0f, 1.0f);
}

TEST_F(Animator, AnyStateTransitionAndInterruption) {
    auto controller = std::make_shared<AnimatorController>("Any");
    controller->AddParameter("Die", Type::Trigger);
    controller->AddParameter("Walk", Type::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& idle = layer.stateMachine.AddState("Idle", TurnClip("A", "bone", 1.0f, 0.0f, true));
    layer.stateMachine.AddState("Walk", TurnClip("B", "bone", 1.0f, 0.0f, true));
    layer.stateMachine.AddState("Death", TurnClip("C", "bone", 1.0f, 0.0f, false));
    AnimatorStateTransition& walk = idle.AddTransition("Walk");
    walk.AddCondition(Mode::If, 0.0f, "Walk");
    // A full second leaves the fade only a fifth done after 0.2 s, so it is certain to be running
    // when Die is set.
    walk.duration = 1.0f;
    walk.interruptionSource = TransitionInterruptionSource::Source;
    layer.stateMachine.AddAnyStateTransition("Death").AddCondition(Mode::If, 0.0f, "Die").duration = 0.0f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    animator->SetBool("Walk", true);
    engine.RunFor(0.2f);
    // Stops the test if no fade is running, because the remaining checks would then describe an
    // ordinary transition and not an interrupted one.
    ASSERT_TRUE(animator->IsInTransition(0));
    // The any-state transition cuts into the running fade.
    animator->SetTrigger("Die");
    engine.Step();
    // The transition to Death has no duration, so a single step both drops the walk fade and
    // finishes the move. No second fade may be left running.
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
}

TEST_F(Animator, StateBehavioursAreCalledAtTheRightMoments) {
    // One list is shared by both behaviours and by the copies the animator runs, which puts all
    // calls in a single sequence and lets their order across states be compared.
    auto calls = std::make_shared<std::vector<std::string>>();
    auto controller = std::make_shared<AnimatorController>("Behaviours");
    controller->AddParameter("Go", Type::Trigger);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& first = layer.stateMachine.AddState("First", TurnClip("A", "bone", 1.0f, 0.0f, true));
    AnimatorState& second = layer.stateMachine.AddState("Second", TurnClip("B", "bone", 1.0f, 0.0f, true));
    first.AddStateMachineBehaviour<RecordingBehaviour>(calls, "first");
    second.AddStateMachineBehaviour<RecordingBehaviour>(calls, "second");
    AnimatorStateTransition& go = first.AddTransition("Second");
    go.AddCondition(Mode::If, 0.0f, "Go");
    go.duration = 0.1f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    engine.Step();
    animator->SetTrigger("Go");
    engine.Step();
    engine.RunFor(0.2f);
    // Both states' behaviours hear that the machine is entered, in the order the states were
    // added, although only First becomes active. First's own enter and update follow.
    const std::vector<std::string> start(calls->begin(), calls->begin() + 4);
    EXPECT_EQ(start,
              (std::vector<std::string>{"machine first", "machine second", "enter first", "update first"}));
    // Entering the second state when the fade starts; leaving the first when it ends.
    const auto at = [&](const std::string& call) {
        // For a call that was not made, find returns the end and the result is the list's size. A
        // missing "enter second" thus fails the comparison, while a missing "exit first" would
        // pass it and is caught by the count below.
        return std::find(calls->begin(), calls->end(), call) - calls->begin();
    };
    EXPECT_LT(at("enter second"), at("exit first"));
    EXPECT_LT(at("update second"), at("exit first"));
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "exit first"), 1);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "enter second"), 1);
    // With the fade over, First is no longer updated, so the latest call has to come from Second.
    EXPECT_EQ(calls->back(), "update second");
}

TEST_F(Animator, EachAnimatorHasItsOwnBehaviours) {
    auto controller = std::make_shared<AnimatorController>("Shared");
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    // The reference points at the behaviour stored in the controller, which the test keeps alive,
    // so its counter can still be read after both animators have run.
    RecordingBehaviour& prototype =
        layer.stateMachine.AddState("Only").AddStateMachineBehaviour<RecordingBehaviour>();
    const Ref<engine::anim::Animator> a = MakeAnimated(controller, "A");
    const Ref<engine::anim::Animator> b = MakeAnimated(controller, "B");
    engine.RunFrames(3);
    // The prototype itself is never run; each animator updates its own copy.
    EXPECT_EQ(prototype.updates, 0);
    // Exact equality is intended: both animators start at zero and add the same frame times in the
    // same order, so not even rounding can set them apart.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime,
              b->GetCurrentAnimatorStateInfo(0).normalizedTime);
}

// Records the engine time at which clip events reach it. The name registered in the default
// constructor is what links an event to the method, so it must equal the name given to AddEvent.
class EventReceiver : public Behaviour {
    ENGINE_COMPONENT(EventReceiver)
public:
    EventReceiver() { RegisterOperation("Smash", &EventReceiver::Smash); }
    // Passes on the base part only, so a copy starts with an empty list of times.
    EventReceiver(const EventReceiver& other) : Behaviour(other) {}
    void Smash() { times.push_back(Time::time()); }
    std::vector<float> times;
};

TEST_F(Animator, ClipEventsCallNamedOperationsOncePerCycle) {
    auto clip = TurnClip("Smash", "bone", 1.0f, 0.0f, true);
    clip->AddEvent({0.5f, "Smash"});
    // No component registers this name, which gives the test an event that finds no receiver.
    clip->AddEvent({0.75f, "Nobody"});
    auto controller = std::make_shared<AnimatorController>("Events");
    controller->AddLayer("Base Layer").stateMachine.AddState("Smash", clip);
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    const Ref<EventReceiver> receiver = animator->gameObject().AddComponent<EventReceiver>();

    // The run passes 0.5 s and 1.5 s but stops short of 2.5 s, so Smash is due exactly twice.
    // Nobody comes due at 0.75 s and 1.75 s, two misses that may produce only one warning.
    engine.RunFor(2.2f);
    ASSERT_EQ(receiver->times.size(), 2u);
    // An event is noticed on a frame, so its time may be off by up to one frame of 1/60 s. The
    // recorded value is absolute engine time, so the clock has to start at zero for this test.
    EXPECT_NEAR(receiver->times[0], 0.5f, 1.0f / 60.0f + 1e-4f);
    EXPECT_NEAR(receiver->times[1], 1.5f, 1.0f / 60.0f + 1e-4f);
    // An event without a receiver is reported once, not every cycle.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains("Nobody"));
}

TEST_F(Animator, DampedFloatFollowsWithTheStepTime) {
    auto controller = std::make_shared<AnimatorController>("Damped");
    controller->AddParameter("Forward", Type::Float);
    controller->AddLayer("Base Layer").stateMachine.AddState("Grounded");
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    const int32_t forward = StringToHash("Forward");

    // The target is 1, the damping time 0.1 s and the step 0.02 s. The value moves during the call
    // itself; no engine step is needed, and one call must cover less than half of the way.
    animator->SetFloat(forward, 1.0f, 0.1f, 0.02f);
    const float first = animator->GetFloat(forward);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    // Fifty calls of 0.02 s make one second, ten times the damping time, which is ample to settle
    // within 0.01 of the target. Checking after each call also rules out an overshoot on the way.
    for (int i = 0; i < 50; ++i) {
        animator->SetFloat(forward, 1.0f, 0.1f, 0.02f);
        EXPECT_LE(animator->GetFloat(forward), 1.0f + 1e-4f);
    }
    // The hash and the name reach the same parameter, so a value set by one can be read by the
    // other.
    EXPECT_NEAR(animator->GetFloat("Forward"), 1.0f, 0.01f);
    // A step of no time changes nothing.
    animator->SetFloat(forward, 0.0f, 0.1f, 0.0f);
    // The target has become 0, so any movement at all would pull the value down from 1.
    EXPECT_NEAR(animator->GetFloat(forward), 1.0f, 0.01f);
}

TEST_F(Animator, UnknownOrMistypedParametersAreReportedOnceAndIgnored) {
    auto controller = std::make_shared<AnimatorController>("Params");
    controller->AddParameter("Crouch", Type::Bool);
    controller->AddLayer("Base Layer").stateMachine.AddState("Grounded");
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    // Three rounds make six bad calls: one name that does not exist and one bool written as a
    // float. Two warnings in the end mean one report for each parameter, not one for each call.
    for (int i = 0; i < 3; ++i) {
        animator->SetFloat("Missing", 1.0f);
        animator->SetFloat("Crouch", 1.0f);
    }
    // Reading a missing parameter gives zero. The warnings are counted after this read, so it must
    // not add another one.
    EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Crouch"));
    EXPECT_EQ(log->Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log->Contains("'Missing' does not exist"));
}

TEST_F(Animator, SwappingOrClearingTheControllerResets) {
    auto controller = std::make_shared<AnimatorController>("First");
    controller->AddParameter("Open", Type::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& closed = layer.stateMachine.AddState("Closed");
    layer.stateMachine.AddState("Opened");
    closed.AddTransition("Opened").AddCondition(Mode::If, 0.0f, "Open").duration = 0.0f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    animator->SetBool("Open", true);
    engine.RunFrames(3);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opened"));

    // Assigning the same controller again still starts afresh, and at once: without a step the
    // state is back to Closed, its time is zero and Open has its default value.
    animator->SetRuntimeAnimatorController(controller);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    EXPECT_FALSE(animator->GetBool("Open"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);

    animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(animator->isInitialized());
    EXPECT_EQ(animator->layerCount(), 0);
    // A step with no controller bound has to pass without harm. Layer 0 no longer exists
    // afterwards, yet asking for its state must still give an answer, one that matches no name.
    engine.Step();
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
}

// Asks for another controller from within its own update, while the animator is still running the
// old controller's states. Swapping at that moment could destroy the very object whose method is
// executing, so the request has to be held until the step has finished.
class ControllerSwapper : public StateMachineBehaviourOf<ControllerSwapper> {
public:
    // Filled in on the prototype before the controller is bound, so that the animator's own copy
    // carries it.
    std::shared_ptr<AnimatorController> replacement;
    void OnStateUpdate(engine::anim::Animator& animator, const AnimatorStateInfo&, int) override {
        animator.SetRuntimeAnimatorController(replacement);
    }
};

TEST_F(Animator, SwappingTheControllerFromItsOwnBehaviourWaitsForTheStepToEnd) {
    auto next = std::make_shared<AnimatorController>("Next");
    next->AddLayer("Base Layer").stateMachine.AddState("After");
    auto controller = std::make_shared<AnimatorController>("Before");
    controller->AddLayer("Base Layer")
        .stateMachine.AddState("Before")
        .AddStateMachineBehaviour<ControllerSwapper>()
        .replacement = next;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    // Drops the test's reference, so the test itself no longer keeps the old controller alive
    // while the swap takes place.
    controller.reset();
    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("After"));
}

TEST_F(Animator, IsInitializedOnceTheObjectWasFirstActive) {
    auto controller = std::make_shared<AnimatorController>("Late");
    controller->AddLayer("Base Layer").stateMachine.AddState("Grounded");
    const Ref<GameObject> object = GameObject::Create("Sleeper");
    // Deactivated before the component is added. On an active object the animator would have a
    // chance to initialize straight away and the first check would prove nothing.
    object->SetActive(false);
    const Ref<engine::anim::Animator> animator = object->AddComponent<engine::anim::Animator>();
    // An inactive object accepts the controller but does not bind it. Activation does the binding
    // immediately, so the state can be read below without a step.
    animator->SetRuntimeAnimatorController(controller);
    EXPECT_FALSE(animator->isInitialized());
    object->SetActive(true);
    EXPECT_TRUE(animator->isInitialized());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

TEST_F(Animator, DisablingForgetsStateUnlessToldToKeepIt) {
    for (const bool keep : {false, true}) {
        auto controller = std::make_shared<AnimatorController>("Toggle");
        controller->AddParameter("Flying", Type::Bool);
        controller->AddLayer("Base Layer")
            .stateMachine.AddState("Grounded", TurnClip("A", "bone", 1.0f, 90.0f, true));
        const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
        animator->keepAnimatorStateOnDisable = keep;
        animator->SetBool("Flying", true);
        engine.RunFor(0.5f);
        animator->SetEnabled(false);
        // Read after disabling, so the baseline is the pose the animator left behind and any later
        // difference is movement made while it was off.
        const float frozen = YawOf(BoneOf(animator));
        engine.RunFor(0.25f);
        // A disabled animator does not move its bones.
        EXPECT_NEAR(YawOf(BoneOf(animator)), frozen, 1e-4f);
        animator->SetEnabled(true);
        // Flying was set to true and defaults to false, so the expected value is simply whether
        // state was kept.
        EXPECT_EQ(animator->GetBool("Flying"), keep);
        // The kept case resumes at 0.5 and not at 0.75: the quarter second spent disabled is not
        // made up for. The other case starts again from zero.
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, keep ? 0.5f : 0.0f, 1e-3f);
    }
}

TEST_F(Animator, UpdateModes) {
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        float expectedTime;
    };
    // One second of frames; physics steps come every 0.02 s of scaled time.
    const Case cases[] = {{AnimatorUpdateMode::Normal, 1.0f, 1.0f},
                          {AnimatorUpdateMode::Normal, 0.0f, 0.0f},
                          {AnimatorUpdateMode::UnscaledTime, 0.0f, 1.0f},
                          {AnimatorUpdateMode::AnimatePhysics, 0.5f, 0.5f},
                          {AnimatorUpdateMode::AnimatePhysics, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>("Modes");
        controller->AddLayer("Base Layer")
            .stateMachine.AddState("Panel", TurnClip("Open", "bone", 4.0f, 0.0f, true));
        const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
        animator->SetUpdateMode(c.mode);
        // The time scale is global rather than part of the animator, so each case puts it back to
        // 1 at its end to keep it from leaking into the next case or test.
        Time::SetTimeScale(c.timeScale);
        engine.RunFor(1.0f);
        // The clip lasts 4 s, so multiplying by 4 turns normalized time into seconds. At half
        // scale, one second of frames gives 0.5 s of scaled time, or 25 physics steps of 0.02 s;
        // the tolerance is just over one such step.
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime * 4.0f, c.expectedTime, 0.021f)
            << static_cast<int>(c.mode) << " at scale " << c.timeScale;
        // Removes the object now, so that animators from earlier cases do not go on running
        // alongside the next one.
        Object::DestroyImmediate(Ref<Object>(&animator->gameObject()));
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(Animator, SpeedScalesPlayback) {
    auto controller = std::make_shared<AnimatorController>("Speed");
    controller->AddLayer("Base Layer")
        .stateMachine.AddState("Grounded", TurnClip("A", "bone", 1.0f, 90.0f, true));
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    animator->SetSpeed(2.0f);
    engine.RunFor(0.25f);
    // A quarter second at double speed covers 0.5 of the 1 s clip. Speed zero then freezes it
    // there, with the time neither advancing nor going back to the start.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    animator->SetSpeed(0.0f);
    engine.RunFor(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(Animator, ClipInfoGivesTheLengthOfThePlayingClip) {
    auto controller = std::make_shared<AnimatorController>("Vehicle");
    controller->AddLayer("Base Layer")
        .stateMachine.AddState("GetIn", TurnClip("GetIn", "bone", 2.4f, 0.0f, false));
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    // Asked for before any step, so the playing clip has to be known as soon as the controller is
    // bound.
    const std::vector<AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_FLOAT_EQ(clips[0].clip->length(), 2.4f);
    EXPECT_FLOAT_EQ(clips[0].weight, 1.0f);
    // The controller has a single layer, so index 3 is out of range and must give an empty list.
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(3).empty());
}

TEST_F(Animator, PlayJumpsToAState) {
    auto controller = std::make_shared<AnimatorController>("Play");
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.stateMachine.AddState("Idle");
    layer.stateMachine.AddState("Fail", TurnClip("Fail", "bone", 1.0f, 90.0f, false));
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    // The jump takes effect inside the call, and the last argument is a normalized start time,
    // here the middle of the clip.
    animator->Play("Fail", 0, 0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fail"));
    engine.Step();
    // The step after the jump adds one frame to the starting 45 degrees: 90 / 60 = 1.5, so about
    // 46.5.
    EXPECT_NEAR(YawOf(BoneOf(animator)), 45.0f + 90.0f / 60.0f, 0.5f);
    animator->Play("Nowhere");
    EXPECT_TRUE(log->Contains("no state"));
}

TEST_F(Animator, OverrideLayerMovesOnlyItsMaskedBones) {
    auto controller = std::make_shared<AnimatorController>("Layers");
    // Both layers' clips drive both bones. That leaves the mask as the one thing that can keep the
    // upper layer away from "other".
    controller->AddLayer("Base Layer").stateMachine.AddState("Base", HoldClip("Base", 10.0f, {"bone", "other"}));
    AnimatorControllerLayer& overlay = controller->AddLayer("Upper");
    overlay.stateMachine.AddState("Upper", HoldClip("Upper", 50.0f, {"bone", "other"}));
    overlay.defaultWeight = 0.5f;
    overlay.mask = {"bone"};
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    GameObject::Create("other", Ref<Transform>(&animator->transform()));
    // The bone "other" was created after the controller had been bound, so the animator has to
    // look up its bones again before the clips can move it.
    animator->Rebind();
    engine.Step();
    // The masked bone goes half of the way from the base pose to the overlay: 10 + 0.5 * (50 - 10)
    // = 30. The unmasked one keeps the base layer's 10.
    EXPECT_NEAR(YawOf(BoneOf(animator)), 30.0f, 0.5f);
    EXPECT_NEAR(YawOf(*animator->transform().Find("other")), 10.0f, 0.5f);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
}

TEST_F(Animator, ExitTransitionEntersTheStateMachineAgain) {
    auto calls = std::make_shared<std::vector<std::string>>();
    auto controller = std::make_shared<AnimatorController>("GetOut");
    controller->AddParameter("GetOut", Type::Trigger);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& seated = layer.stateMachine.AddState("Seated");
    AnimatorState& out = layer.stateMachine.AddState("GetOut", TurnClip("Out", "bone", 0.5f, 0.0f, false));
    // The same word names two things here: the target state first, then the trigger parameter.
    // States and parameters do not clash.
    seated.AddTransition("GetOut").AddCondition(Mode::If, 0.0f, "GetOut").duration = 0.0f;
    // An exit transition names no target. It leaves the machine and enters it anew, which leads to
    // the first state, Seated. With exit time 1.0 on a 0.5 s clip this happens at 0.5 s, inside
    // the 0.6 s run below.
    AnimatorStateTransition& done = out.AddExitTransition();
    done.hasExitTime = true;
    done.exitTime = 1.0f;
    done.duration = 0.0f;
    out.AddStateMachineBehaviour<RecordingBehaviour>(calls, "reset");
    layer.stateMachine.AddStateMachineBehaviour<RecordingBehaviour>(calls, "machine");
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    engine.Step();
    animator->SetTrigger("GetOut");
    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("GetOut"));
    engine.RunFor(0.6f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Seated"));
    // The machine is entered once at the start and once through the exit transition. The behaviour
    // on GetOut hears both entries, although its state was active just once.
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "machine reset"), 2);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "exit reset"), 1);
    // A behaviour on the state machine hears every state: Seated, GetOut, Seated again.
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "enter machine"), 3);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "machine machine"), 2);
}

TEST_F(Animator, SubStateMachinesAreEnteredByNameAndHearTheirStates) {
    auto calls = std::make_shared<std::vector<std::string>>();
    auto controller = std::make_shared<AnimatorController>("Vehicle");
    controller->AddParameter("GetOut", Type::Trigger);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& seated = layer.stateMachine.AddState("Seated");
    AnimatorStateMachine& getOut = layer.stateMachine.AddStateMachine("GetOut");
    AnimatorState& open = getOut.AddState("OpenDoor", TurnClip("Open", "bone", 0.25f, 0.0f, false));
    AnimatorState& leave = getOut.AddState("Leave", TurnClip("Leave", "bone", 0.25f, 0.0f, false));
    getOut.AddStateMachineBehaviour<RecordingBehaviour>(calls, "getout");
    // The target is the sub-machine's name, not a state's. Such a transition lands in the first
    // state added to that machine, OpenDoor.
    seated.AddTransition("GetOut").AddCondition(Mode::If, 0.0f, "GetOut").duration = 0.0f;
    // The first link stays inside the sub-machine; the second leaves it by naming a state of the
    // machine above. Both clips last 0.25 s, so the pair finishes within the 0.6 s run.
    for (auto [from, to] : {std::pair{&open, "Leave"}, std::pair{&leave, "Seated"}}) {
        AnimatorStateTransition& next = from->AddTransition(to);
        next.hasExitTime = true;
        next.duration = 0.0f;
    }
    controller->Validate();
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    // The second round shows that the sub-machine can be left and entered again, starting from
    // OpenDoor each time.
    for (int round = 0; round < 2; ++round) {
        animator->SetTrigger("GetOut");
        engine.Step();
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("OpenDoor"));
        EXPECT_TRUE(info.IsName("Base Layer.GetOut.OpenDoor"));
        engine.RunFor(0.6f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Seated"));
    }
    // Entered twice (not once per state inside it), and it heard its own two states each time.
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "machine getout"), 2);
    // Two states in each of two rounds make four. Seated lies outside this machine, so its entries
    // and exits must not be counted.
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "enter getout"), 4);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "exit getout"), 4);

    // State names are unique across the layer's machines.
    layer.stateMachine.AddStateMachine("Other").AddState("Leave");
    // The second Leave sits in a different machine, but transitions name their targets by the bare
    // state name, so two equal names in one layer would leave the target unclear.
    EXPECT_THROW(controller->Validate(), std::invalid_argument);
}

// Machines nested two deep: every state's full path and every machine's path hash name the machines
// that hold it, the layer's own first.
class MachinePathRecorder : public StateMachineBehaviourOf<MachinePathRecorder> {
public:
    explicit MachinePathRecorder(std::shared_ptr<std::vector<int32_t>> seen) : seen(std::move(seen)) {}
    // Shared between the prototype and the animator's copy, so the test can read what the copy
    // recorded.
    std::shared_ptr<std::vector<int32_t>> seen;
    void OnStateMachineEnter(engine::anim::Animator&, int32_t pathHash) override { seen->push_back(pathHash); }
};

TEST_F(Animator, NestedMachinesNameTheirStatesByTheWholePath) {
    auto seen = std::make_shared<std::vector<int32_t>>();
    auto controller = std::make_shared<AnimatorController>("Nested");
    controller->AddParameter("Go", Type::Trigger);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& start = layer.stateMachine.AddState("Start");
    AnimatorStateMachine& outer = layer.stateMachine.AddStateMachine("Outer");
    AnimatorState& middle = outer.AddState("Middle");
    AnimatorStateMachine& inner = outer.AddStateMachine("Inner");
    inner.AddState("Deep");
    // Both machines' recorders append to the same list, which captures the order of entry as well
    // as the set of machines.
    outer.AddStateMachineBehaviour<MachinePathRecorder>(seen);
    inner.AddStateMachineBehaviour<MachinePathRecorder>(seen);
    start.AddTransition("Outer").AddCondition(Mode::If, 0.0f, "Go").duration = 0.0f;
    middle.AddTransition("Inner").AddCondition(Mode::If, 0.0f, "Go").duration = 0.0f;
    controller->Validate();
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    engine.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Start"));
    const char* const paths[] = {"Base Layer.Outer.Middle", "Base Layer.Outer.Inner.Deep"};
    for (const char* path : paths) {
        // One trigger drives both transitions. It is used up by the first, so each step goes a
        // single level deeper and the trigger has to be set again for the next.
        animator->SetTrigger("Go");
        engine.Step();
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(path)) << path;
    }
    const std::vector<int32_t> machines = {StringToHash("Base Layer.Outer"), StringToHash("Base Layer.Outer.Inner")};
    // The exact match also shows what must not happen: entering Outer does not enter Inner, and
    // moving from Middle into Inner does not count as entering Outer again.
    EXPECT_EQ(*seen, machines);
}

TEST_F(Animator, ATransitionThatLandsNowhereIsReportedAtBindAndNeverTaken) {
    auto controller = std::make_shared<AnimatorController>("Looping defaults");
    controller->AddParameter("Go", Type::Trigger);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.stateMachine.AddState("Idle");
    // Each sub-machine's default is the other: entering either leads round for ever.
    AnimatorStateMachine& first = layer.stateMachine.AddStateMachine("First");
    // First holds no state of its own, only the machine Second, whose default points back to
    // First. Following the defaults therefore never arrives at a state that could be played.
    first.defaultState = "Second";
    first.AddStateMachine("Second").defaultState = "First";
    layer.stateMachine.states.front()->AddTransition("First").AddCondition(Mode::If, 0.0f, "Go").duration = 0.0f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    // Counted before any step or trigger, so the warning must come from binding the controller.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains("'First'"));

    animator->SetTrigger("Go");
    engine.RunFrames(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Still one warning after three frames with the trigger set: the transition is passed over
    // quietly and not reported again on each frame.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
}

TEST_F(Animator, CycleOffsetAndAdditiveLayer) {
    auto controller = std::make_shared<AnimatorController>("Offset");
    AnimatorState& base = controller->AddLayer("Base Layer")
                              .stateMachine.AddState("Base", TurnClip("Turn", "bone", 1.0f, 80.0f, true));
    base.cycleOffset = 0.5f;
    AnimatorControllerLayer& additive = controller->AddLayer("Lean");
    additive.blendingMode = AnimatorLayerBlendingMode::Additive;
    additive.stateMachine.AddState("Lean", HoldClip("Lean", 10.0f));
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);
    // An update of zero seconds applies the pose without moving time on, so the yaw reflects the
    // offset alone: half of 80 is 40, and the additive layer makes it 50.
    animator->Update(0.0f);
    // Sampled half a cycle in, plus the additive 10 degrees.
    EXPECT_NEAR(YawOf(BoneOf(animator)), 50.0f, 0.5f);
    // Half weight scales just the additive part: 40 + 0.5 * 10 = 45. An override layer would
    // instead have pulled the bone toward its own 10 degrees.
    animator->SetLayerWeight(1, 0.5f);
    animator->Update(0.0f);
    EXPECT_NEAR(YawOf(BoneOf(animator)), 45.0f, 0.5f);
}

TEST_F(Animator, AnInterruptedFadeGoesOnFromThePoseItShowed) {
    auto controller = std::make_shared<AnimatorController>("Cut");
    controller->AddParameter("Turn", Type::Bool);
    controller->AddParameter("Cancel", Type::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& still = layer.stateMachine.AddState("Still", HoldClip("Still", 0.0f));
    layer.stateMachine.AddState("Turned", HoldClip("Turned", 80.0f));
    layer.stateMachine.AddState("Back", HoldClip("Back", -40.0f));
    AnimatorStateTransition& turn = still.AddTransition("Turned");
    turn.AddCondition(Mode::If, 0.0f, "Turn");
    turn.duration = 1.0f;
    // Lets other transitions out of Still cut into this fade. Turn stays true throughout, so it is
    // this setting, and not a condition ending, that allows the move to Back.
    turn.interruptionSource = TransitionInterruptionSource::Source;
    still.AddTransition("Back").AddCondition(Mode::If, 0.0f, "Cancel").duration = 1.0f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    animator->SetBool("Turn", true);
    engine.RunFor(0.5f);
    // Kept as the reference for the interruption: about half of the way to 80 degrees. A fade that
    // began again from Still would show nearly 0 after the next step.
    const float shown = YawOf(BoneOf(animator));
    ASSERT_NEAR(shown, 40.0f, 2.0f);
    animator->SetBool("Cancel", true);
    // The new fade covers about 80 degrees in one second, or 1.3 per frame, so after one step the
    // bone may differ from the noted angle by less than the allowed 2 degrees.
    engine.Step();
    // No jump back to the still pose: the fade to "Back" starts from where the bone was.
    EXPECT_NEAR(YawOf(BoneOf(animator)), shown, 2.0f);
    engine.RunFor(1.0f);
    EXPECT_NEAR(YawOf(BoneOf(animator)), -40.0f, 0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Back"));
}

TEST_F(Animator, InterruptionFromTheDestinationLetsTheNewStateFadeOnwards) {
    auto controller = std::make_shared<AnimatorController>("Chain");
    controller->AddParameter("Next", Type::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& a = layer.stateMachine.AddState("A");
    AnimatorState& b = layer.stateMachine.AddState("B");
    layer.stateMachine.AddState("C");
    AnimatorStateTransition& toB = a.AddTransition("B");
    toB.AddCondition(Mode::If, 0.0f, "Next");
    toB.duration = 1.0f;
    // While A fades to B, this setting has B's own transitions examined, so B can move on before
    // it has fully arrived.
    toB.interruptionSource = TransitionInterruptionSource::Destination;
    b.AddTransition("C").AddCondition(Mode::If, 0.0f, "Next").duration = 0.5f;
    const Ref<engine::anim::Animator> animator = MakeAnimated(controller);

    animator->SetBool("Next", true);
    engine.Step();
    // One step starts just the first fade, although Next already satisfies both transitions. The
    // second can cut in on the following step, because a bool is not used up.
    ASSERT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
    engine.Step();
    // B's own transition cut in: B now fades into C.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("C"));
    // The fade from B to C lasts 0.5 s, so 0.6 s is enough to finish it. C has no transitions, so
    // the chain ends there.
    engine.RunFor(0.6f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("C"));
}

}  // namespace
}  // namespace engine::anim::test
