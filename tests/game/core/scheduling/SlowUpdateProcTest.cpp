/*
 * Drives a throttled callback through engine frames of a chosen length and checks on which ticks
 * it ran. A component advances the throttle in its Update, and the callback notes the tick and the
 * reported delta, so a test sets an interval, steps frames and compares the two records. Late
 * runs, interval changes and throwing callbacks are covered.
 */
#include "game/core/scheduling/SlowUpdateProc.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/LoggedExceptions.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Ticks a throttle once per frame and records on which ticks its callback ran.
class Ticker : public engine::Behaviour {
    ENGINE_COMPONENT(Ticker)

public:
    // Must run before the first frame, because Update dereferences proc unconditionally.
    void Setup(float interval) {
        proc.emplace([this] { Ran(); }, interval);
    }
    void Update() override {
        ++tick;
        proc->ProceedOnFixedUpdate();
    }

    std::optional<Game::GlobalComponent::SlowUpdateProc> proc;
    std::vector<int> runs;
    std::vector<float> deltas;
    int tick = 0;
    int failuresLeft = 0;

private:
    void Ran() {
        // Recorded before the throw, so failed attempts show up in runs too.
        runs.push_back(tick);
        deltas.push_back(proc->DeltaTime());
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("slow update failed");
        }
    }
};

// Named after the class under test, which the tests reach through its namespace.
class SlowUpdateProc : public testing::Test {
protected:
    SlowUpdateProc() {
        engine::Log::SetConsoleEnabled(false);
        // Raises the cap on a frame's delta above the longest step used here, 3 s, so no step is
        // shortened.
        engine::Time::SetMaximumDeltaTime(10.0f);
    }
    static Ref<Ticker> MakeTicker(float interval) {
        Ref<Ticker> ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
        ticker->Setup(interval);
        return ticker;
    }
    void Frames(int count, float step) {
        for (int i = 0; i < count; ++i)
            engine.Step(step);
    }

    engine::Engine engine;
};

TEST_F(SlowUpdateProc, RunsOnTheFirstTickThenOncePerInterval) {
    const Ref<Ticker> ticker = MakeTicker(1.0f);
    Frames(9, 0.25f);
    EXPECT_EQ(ticker->runs, (std::vector<int>{1, 5, 9}));
    EXPECT_FLOAT_EQ(ticker->deltas[1], 1.0f);
}

TEST_F(SlowUpdateProc, AStepLongerThanTheIntervalRunsOncePerTickAndCarriesTheOvershoot) {
    const Ref<Ticker> ticker = MakeTicker(1.0f);
    Frames(3, 3.0f);
    EXPECT_EQ(ticker->runs, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(ticker->deltas[1], 3.0f);
    EXPECT_GT(ticker->proc->DeltaTime(), 1.0f) << "the countdown stays below zero";
}

TEST_F(SlowUpdateProc, AStepThatDoesNotDivideTheIntervalCarriesItsOvershootSoRunsDoNotDrift) {
    // Steps of 0.375 s against 1 s: the runs fall on the first tick at or after each whole second.
    const Ref<Ticker> ticker = MakeTicker(1.0f);
    Frames(17, 0.375f);
    EXPECT_EQ(ticker->runs, (std::vector<int>{1, 4, 7, 9, 12, 15, 17}));
    // Each delta is the interval plus the time by which the run was late. Tick 7 falls 2.25 s
    // after the first, 0.25 s past the due 2 s, giving 1.25 although only 1.125 s went by since
    // tick 4.
    const std::vector<float> deltas{1.0f, 1.125f, 1.25f, 1.0f, 1.125f, 1.25f, 1.0f};
    ASSERT_EQ(ticker->deltas.size(), deltas.size());
    for (size_t i = 0; i < deltas.size(); ++i)
        EXPECT_FLOAT_EQ(ticker->deltas[i], deltas[i]) << "run " << i;
}

TEST_F(SlowUpdateProc, ANewIntervalWaitsForTheCurrentCountdown) {
    const Ref<Ticker> ticker = MakeTicker(10.0f);
    Frames(2, 1.0f);
    ticker->proc->SetUpdateTime(1.0f);
    EXPECT_EQ(ticker->proc->UpdateTime(), 1.0f);
    // The countdown of 10 s begun on tick 1 still ends on tick 11; only then does the 1 s interval
    // apply, giving tick 12.
    Frames(10, 1.0f);
    EXPECT_EQ(ticker->runs, (std::vector<int>{1, 11, 12}));
}

TEST_F(SlowUpdateProc, AFailingCallbackIsTriedAgainOnTheNextTick) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    const Ref<Ticker> ticker = MakeTicker(1.0f);
    ticker->failuresLeft = 2;
    Frames(4, 0.25f);
    // Ticks 1 and 2 throw, tick 3 succeeds and restores the wait, so tick 4 has no run.
    EXPECT_EQ(ticker->runs, (std::vector<int>{1, 2, 3}));
}

}  // namespace
