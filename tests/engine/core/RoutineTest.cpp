/*
 * Checks when coroutines started on a behaviour resume within a frame and what ends them. The
 * fixture owns an engine, a log sink and a Runner; a test starts one of the Runner's routines,
 * advances the engine by whole frames and then reads the trace or the counters the routine left.
 * The routines cover waits, nesting, failure, stopping, deactivation and destruction of their own
 * object. Loader does the same for an asynchronous scene load, and FixedStepStopper stops a
 * routine from outside the routine passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/LoggedExceptions.h"

namespace engine {
namespace {

class Runner : public Behaviour {
    ENGINE_COMPONENT(Runner)
public:
    std::vector<std::string> trace;
    int resumed = 0;

    // Goes through the kinds of wait one after another and writes a line after each, so the last
    // trace entry tells which wait it is held at. Entries carry the frame number or the stage
    // where the point of resumption matters.
    Routine Waits() {
        trace.push_back("begin " + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        trace.push_back("next frame " + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.1f);
        trace.push_back("seconds " + std::to_string(Time::frameCount()));
        co_await WaitForFixedUpdate{};
        trace.push_back(std::string("fixed ") + (Time::inFixedTimeStep() ? "in step" : "after step"));
        co_await WaitForEndOfFrame{};
        trace.push_back("end of frame");
        co_await WaitUntil([this] { return resumed > 0; });
        trace.push_back("until");
        co_await WaitForSecondsRealtime(0.05f);
        trace.push_back("realtime");
    }

    Routine WaitsWhileBusy() {
        co_await WaitWhile([this] { return resumed < 3; });
        trace.push_back("free at " + std::to_string(Time::frameCount()));
    }

    // Awaits itself down to depth 0 and counts on the way back up, so Nested(n) adds n + 1 to
    // resumed, and adds nothing before the innermost call has run.
    Routine Nested(int depth) {
        if (depth > 0) {
            co_await Nested(depth - 1);
        }
        ++resumed;
    }

    Routine DeactivatesItself() {
        trace.push_back("before");
        // Stops the object's routines while this one is running. The step in progress still goes
        // on to the next wait, so the second line is written and the last one is not.
        gameObject().SetActive(false);
        trace.push_back("after, same step");
        co_await NextFrame{};
        trace.push_back("never");
    }

    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            ++resumed;
        }
    }

    Routine DestroysItselfAndThrows() {
        // Waiting first makes the failure happen in the engine's routine pass and not inside
        // StartRoutine.
        co_await NextFrame{};
        // The component is gone after this call although its routine is still running, so the rest
        // of the body must not touch a member.
        Object::DestroyImmediate(Ref<GameObject>(&gameObject()));
        throw std::runtime_error("failed after destroying itself");
    }

    // Asks for its object's (deferred) end, then waits for the given point of the frame. The trace
    // outlives the object.
    Routine DestroysItselfThenWaits(int wait, std::vector<std::string>& out) {
        out.push_back("destroy");
        // Destroy is deferred, so the object is still there when the switch picks the wait; the
        // end must then come before the wait resumes, whichever it is.
        Object::Destroy(Ref<GameObject>(&gameObject()));
        switch (wait) {
            case 0:
                co_await NextFrame{};
                break;
            case 1:
                co_await WaitForEndOfFrame{};
                break;
            default:
                co_await WaitForFixedUpdate{};
                break;
        }
        out.push_back("resumed");
    }

    // Set to start DestroysItselfThenWaits from inside the frame's update.
    int waitToStartInUpdate = -1;
    std::vector<std::string>* startedTrace = nullptr;
    void Update() override {
        if (waitToStartInUpdate >= 0) {
            // The exchange resets the field as the argument is evaluated, before the routine
            // starts, so later updates do not start a second one.
            StartRoutine(DestroysItselfThenWaits(std::exchange(waitToStartInUpdate, -1), *startedTrace));
        }
    }

    int fixedResumes = 0;
    int fixedUpdates = 0;
    // Counts the steps the engine ran, the measure that fixedResumes is held against.
    void FixedUpdate() override { ++fixedUpdates; }
    Routine FixedSteps(int count) {
        for (int i = 0; i < count; ++i) {
            co_await WaitForFixedUpdate{};
            ++fixedResumes;
        }
    }

    // The handle is taken by value, so the coroutine frame holds its own copy for as long as it
    // waits.
    Routine AwaitsOther(RoutineHandle other) {
        co_await other;
        trace.push_back(std::string("other ended ") + (Time::inFixedTimeStep() ? "in step" : "after step"));
    }

    Routine Throws() {
        // Puts the throw into a later frame, so that StartRoutine returns normally and the
        // scheduler meets the exception.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

// Stops a routine from its fixed step, outside any routine's step.
class FixedStepStopper : public Behaviour {
    ENGINE_COMPONENT(FixedStepStopper)
public:
    RoutineHandle target;
    void FixedUpdate() override {
        if (target) {
            // Clears target before the stop is made, so that later fixed steps find it empty and
            // stop nothing.
            RoutineScheduler::Instance().Stop(std::exchange(target, RoutineHandle{}).id());
        }
    }
};

class Routines : public testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists when the sink is
    // added and the runner is created.
    Routines() {
        Log::SetConsoleEnabled(false);
        Log::AddSink(log);
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    Engine engine;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Ref<Runner> runner;
};

TEST_F(Routines, EveryWaitResumesAtItsPointOfTheFrame) {
    // Brings the frame count to 1, so that the first trace entry shows a start between two frames.
    engine.Step();  // frame 1
    runner->StartRoutine(runner->Waits());
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"begin 1"})) << "runs at once up to its first wait";
    engine.Step();
    EXPECT_EQ(runner->trace.back(), "next frame 2");
    // The wait begins in frame 2 and six frames make 0.1 s, which gives frame 8.
    engine.RunFrames(6);  // 0.1 s at 1/60 s a frame
    EXPECT_EQ(runner->trace.back(), "seconds 8");
    engine.Step();
    ASSERT_GE(runner->trace.size(), 5u);
    EXPECT_EQ(runner->trace[3], "fixed in step") << "resumed inside the physics stage, after the simulation";
    EXPECT_EQ(runner->trace[4], "end of frame");
    engine.RunFrames(3);
    EXPECT_EQ(runner->trace.back(), "end of frame") << "the condition does not hold yet";
    runner->resumed = 1;
    engine.Step();
    EXPECT_EQ(runner->trace.back(), "until");
    // Scaled time stands still from here on, so only a wait on the real clock can end within the
    // four frames, which make about 0.067 s against the 0.05 s asked for.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(4);
    EXPECT_EQ(runner->trace.back(), "realtime") << "real-time waits go on at time scale 0";
}

TEST_F(Routines, WaitWhileResumesInTheFirstUpdateWhereTheConditionNoLongerHolds) {
    runner->StartRoutine(runner->WaitsWhileBusy());
    // Started second, so in each pass its count comes after the other's test. It counts 1, 2 and 3
    // in frames 1 to 3; the test in frame 3 still sees 2.
    runner->StartRoutine(runner->Forever());
    // Frame 3's pass tests the condition before the counting routine reaches 3: it goes on in frame 4.
    engine.RunFrames(3);
    EXPECT_TRUE(runner->trace.empty());
    engine.Step();
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"free at 4"}));
}

TEST_F(Routines, TenThousandNestedSubRoutinesFinishInTheirPass) {
    runner->StartRoutine(runner->Nested(10000));
    // No frame has run: all 10001 levels, depth 10000 down to 0, must finish inside StartRoutine.
    // Such depth would strain the stack if each level resumed the next by an ordinary nested call.
    EXPECT_EQ(runner->resumed, 10001);
}

TEST_F(Routines, ARoutineThatDeactivatesItsObjectEndsAfterItsStep) {
    runner->StartRoutine(runner->DeactivatesItself());
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"before", "after, same step"}));
    // Activating the object again must not bring the ended routine back; the trace stays at two
    // entries.
    runner->gameObject().SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(runner->trace.size(), 2u);
}

TEST_F(Routines, DeactivationStopsRoutinesAndInactiveObjectsRefuseThem) {
    runner->StartRoutine(runner->Forever());
    engine.RunFrames(3);
    EXPECT_EQ(runner->resumed, 3);
    runner->gameObject().SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(runner->resumed, 3);
    // A refused start gives back a handle that tests false, along with the logged error.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "inactive"));
}

TEST_F(Routines, StopRoutineAndAFailingRoutineEndOnlyThatRoutine) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    const RoutineHandle forever = runner->StartRoutine(runner->Forever());
    runner->StartRoutine(runner->Throws());
    // Throws fails in the first of these frames; the second shows that the other routine was not
    // taken down with it.
    engine.RunFrames(2);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "routine failed"));
    EXPECT_TRUE(forever.IsRunning());
    runner->StopRoutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    const int before = runner->resumed;
    engine.RunFrames(2);
    EXPECT_EQ(runner->resumed, before);
}

TEST_F(Routines, FixedStepWaitsResumeAfterOthersWaitingSoEndedOrWereStopped) {
    // Runs the given frames and returns how many fixed steps they held. The tests below compare
    // with that number, as fixed steps do not fall one to a frame.
    const auto steps = [this](auto&& run) {
        const int before = runner->fixedUpdates;
        run();
        return runner->fixedUpdates - before;
    };
    const RoutineHandle endless = runner->StartRoutine(runner->FixedSteps(1000000));
    runner->StartRoutine(runner->FixedSteps(2));
    int ran = steps([&] { engine.RunFrames(5); });
    ASSERT_GE(ran, 2);
    // The endless routine resumes once a step and the short one twice in all: with 4 steps that
    // makes 4 + 2 = 6. The assertion above makes sure the short one had time to finish.
    EXPECT_EQ(runner->fixedResumes, ran + 2);
    runner->StopRoutine(endless);
    runner->fixedResumes = 0;
    ran = steps([&] { engine.RunFrames(3); });
    EXPECT_GE(ran, 1);
    EXPECT_EQ(runner->fixedResumes, 0) << "nobody waits for a fixed step now";
    // With every earlier wait gone, a new one is still picked up at each step.
    runner->StartRoutine(runner->FixedSteps(3));
    ran = steps([&] { engine.RunFrames(6); });
    ASSERT_GE(ran, 3);
    // Three steps were asked for, so further steps in the six frames must add nothing.
    EXPECT_EQ(runner->fixedResumes, 3);
}

TEST_F(Routines, ARoutineStoppedInAFixedStepFreesItsWaitersAfterThatStep) {
    // Nobody waits for a fixed step here: the waiter is queued by the stop and must still run at the
    // step's own routine point.
    const RoutineHandle forever = runner->StartRoutine(runner->Forever());
    // Waits on the other routine's end, not on a step. It is freed when the stopper acts in
    // FixedUpdate, and "in step" proves that it ran before that step was over.
    runner->StartRoutine(runner->AwaitsOther(forever));
    const Ref<FixedStepStopper> stopper = GameObject::Create("stopper")->AddComponent<FixedStepStopper>();
    stopper->target = forever;
    engine.RunFrames(3);
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"other ended in step"}));
}

TEST_F(Routines, DestroyingTheObjectEndsItsRoutines) {
    runner->StartRoutine(runner->Forever());
    Object::Destroy(Ref<GameObject>(&runner->gameObject()));
    engine.RunFrames(3);
    EXPECT_FALSE(runner);
}

TEST_F(Routines, AFailureAfterDestroyImmediateIsLoggedWithoutTheFreedOwner) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    const Ref<GameObject> other = GameObject::Create("other");
    const Ref<Runner> survivor = other->AddComponent<Runner>();
    survivor->StartRoutine(survivor->Forever());
    runner->StartRoutine(runner->DestroysItselfAndThrows());
    engine.Step();
    EXPECT_FALSE(runner);
    EXPECT_TRUE(
        log->Contains(LogLevel::Error, "routine of a destroyed Runner: failed after destroying itself"));
    engine.Step();
    // One count for each of the two frames: the failure in the first frame cost the survivor
    // neither that pass nor the next.
    EXPECT_EQ(survivor->resumed, 2);
}

TEST_F(Routines, ARoutineWhoseObjectIsDestroyedEndsAfterItsStepWhateverItAwaits) {
    for (const int wait : {0, 1, 2}) {
        // Started from Update, the routine asks for the destruction in the middle of a frame;
        // started here, it does so between frames. The order of the deferred end and the wait
        // differs, the result must not.
        for (const bool insideAFrame : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "wait " << wait << (insideAFrame ? ", started in a frame" : ""));
            // Declared ahead of the object, since the routine keeps a reference to it.
            std::vector<std::string> trace;
            const Ref<Runner> doomed = GameObject::Create("doomed")->AddComponent<Runner>();
            if (insideAFrame) {
                doomed->startedTrace = &trace;
                doomed->waitToStartInUpdate = wait;
            } else {
                doomed->StartRoutine(doomed->DestroysItselfThenWaits(wait, trace));
            }
            engine.RunFrames(2);
            EXPECT_FALSE(doomed);
            EXPECT_EQ(trace, (std::vector<std::string>{"destroy"}));
        }
    }
}

class Loader : public Behaviour {
    ENGINE_COMPONENT(Loader)
public:
    std::vector<float> progress;
    bool done = false;
    Routine Load() {
        auto operation = SceneManager::LoadSceneAsync("Shop", LoadSceneMode::Additive);
        while (!operation->isDone()) {
            progress.push_back(operation->progress());
            co_await NextFrame{};
        }
        // The loop ends only when the operation is done, so this awaits a finished one, which must
        // still let the routine go on and set done.
        co_await operation;
        done = true;
    }
};

TEST_F(Routines, AnAsynchronousLoadReportsRisingProgressAndCanBeAwaited) {
    SceneManager::RegisterScene("Shop", [](Scene&) { GameObject::Create("shelf"); });
    Ref<Loader> loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    engine.RunFrames(10);
    EXPECT_TRUE(loader->done);
    std::vector<float> distinct;
    for (const float p : loader->progress) {
        // Keeps a value only if it is above the last one kept, so frames with unchanged progress
        // count once: 0, 0, 0.4, 0.9 would give three.
        if (distinct.empty() || p > distinct.back()) {
            distinct.push_back(p);
        }
    }
    EXPECT_GE(distinct.size(), 3u);
    // These values were read while the operation was not done, and they must not pass 0.9 before
    // it is.
    EXPECT_LE(loader->progress.back(), 0.9f);
    EXPECT_TRUE(GameObject::Find("shelf"));
    EXPECT_EQ(SceneManager::sceneCount(), 2) << "an additive load keeps the running scene";
}

}  // namespace
}  // namespace engine
