/*
 * Exercises a queue that takes callbacks from any thread and runs them during the engine's frames,
 * at most five in each. The tests append numbers to a shared list, step the engine and compare the
 * list, which shows both order and pace. They also cover a throwing callback, scene changes and a
 * second copy.
 */
#include "game/core/scheduling/MainThreadExecuter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/LoggedExceptions.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Named after the class under test, which the tests therefore reach as ::MainThreadExecuter.
class MainThreadExecuter : public testing::Test {
protected:
    MainThreadExecuter() {
        engine::Log::SetConsoleEnabled(false);
        executer = GameObject::Create("Executer")->AddComponent<::MainThreadExecuter>();
    }

    engine::Engine engine;
    Ref<::MainThreadExecuter> executer;
    // Touched by the test thread alone, as the callbacks run inside Step, so it needs no lock.
    std::vector<int> ran;
};

TEST_F(MainThreadExecuter, RunsFivePerFrameInTheOrderHandedOver) {
    ASSERT_EQ(::MainThreadExecuter::Instance(), &*executer);
    std::thread other([this] {
        for (int i = 0; i < 7; ++i)
            ::MainThreadExecuter::Instance()->Run([this, i] { ran.push_back(i); });
    });
    // Joining first puts all seven in the queue before a frame runs, which makes the split exact:
    // five, then two.
    other.join();
    EXPECT_TRUE(ran.empty());
    engine.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    engine.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(MainThreadExecuter, AFailingCallbackEndsTheFramesRunOnly) {
    // Tells the test support that logged exceptions are expected here.
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    executer->Run([this] { ran.push_back(0); });
    executer->Run([] { throw std::runtime_error("callback failed"); });
    executer->Run([this] { ran.push_back(2); });
    // The first frame runs 0 and stops at the throw. The next one goes on with 2, so the failed
    // callback is not tried again.
    engine.Step();
    EXPECT_EQ(ran, (std::vector<int>{0}));
    engine.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 2}));
}

TEST_F(MainThreadExecuter, SurvivesSceneLoadsAndASecondCopyDestroysItself) {
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {
        GameObject::Create("Second executer")->AddComponent<::MainThreadExecuter>();
    });
    // Queued before the load and run after it is asked for, so the queue outlives the scene
    // change.
    executer->Run([this] { ran.push_back(1); });
    engine::SceneManager::LoadScene("Next");
    engine.RunFrames(2);
    EXPECT_TRUE(executer);
    EXPECT_EQ(::MainThreadExecuter::Instance(), &*executer);
    // The copy made by the new scene has removed itself and the first one is still the instance.
    EXPECT_EQ(GameObject::Find("Second executer"), nullptr);
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST_F(MainThreadExecuter, CallbacksFromAnotherThreadArriveWhileFramesRun) {
    constexpr int kCount = 2000;
    std::atomic<int> queued{0};
    ::MainThreadExecuter* const target = ::MainThreadExecuter::Instance();
    std::thread other([&] {
        for (int i = 0; i < kCount; ++i) {
            target->Run([this, i] { ran.push_back(i); });
            // Counted after the hand-over and published with release, so a reader that acquires
            // the full count knows all callbacks are queued.
            queued.fetch_add(1, std::memory_order_release);
        }
    });
    // No assertion may return while the other thread runs: a joinable thread's destructor ends the process.
    // Once everything is queued, a bounded number of frames must drain it.
    size_t before = 0;
    size_t mostInOneFrame = 0;
    int framesAfterQueued = 0;
    // The frame counter moves only once all are queued. Draining 2000 at five per frame takes 400
    // frames, and the post-increment allows 401 before giving up.
    while (ran.size() < static_cast<size_t>(kCount) &&
           (queued.load(std::memory_order_acquire) < kCount || framesAfterQueued++ <= kCount / 5)) {
        engine.Step();
        // Growth in this frame: from 12 entries to 17 is 5, the most allowed.
        mostInOneFrame = std::max(mostInOneFrame, ran.size() - before);
        before = ran.size();
    }
    other.join();
    EXPECT_LE(mostInOneFrame, 5u);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kCount));
    // Entry i must hold i, so nothing was lost, doubled or reordered.
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_EQ(queued.load(), kCount);
}

}  // namespace
