/*
 * Drives the pacer with a made-up wall clock, so frame lengths are exact and no test really
 * sleeps. Each simulated frame moves the clock by its work, then EndFrame waits on that same clock
 * if time is left and returns the frame's length. The second test feeds that length into the next
 * engine step, which is how game time comes to follow the wall clock.
 */
#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::test {
namespace {

// A wall clock that moves only when the frame's work or the pacer's wait moves it.
struct SimulatedWallClock {
    double now = 100.0;
    int waits = 0;

    // Both callbacks capture this, so the wall clock must outlive the pacer built from it and must
    // stay where it is.
    FramePacer::Clock Clock() {
        return {[this] { return now; },
                [this](double until) {
                    ++waits;
                    // A time already past leaves the clock alone, so a wait can never move it
                    // backwards.
                    now = until > now ? until : now;
                }};
    }
};

TEST(FramePacer, WaitsOutShortFramesAndLeavesLongOnesAsTheyWere) {
    Engine engine;
    struct Case {
        const char* what;
        int targetRate;
        double work;
        double length;
        bool waits;
    };
    const Case cases[] = {
        {"a swap that never blocks", -1, 0.004, 1.0 / 60.0, true},
        {"a swap that blocked for the display", -1, 1.0 / 60.0, 1.0 / 60.0, false},
        {"a slow frame", -1, 0.05, 0.05, false},
        {"a target rate of 30", 30, 0.004, 1.0 / 30.0, true},
    };
    for (const Case& c : cases) {
        Time::SetTargetFrameRate(c.targetRate);
        SimulatedWallClock wall;
        FramePacer pacer(wall.Clock());
        for (int frame = 0; frame < 3; ++frame) {
            wall.now += c.work;
            EXPECT_NEAR(pacer.EndFrame(), c.length, 1e-9) << c.what;
        }
        EXPECT_EQ(wall.waits > 0, c.waits) << c.what;
    }
}

TEST(FramePacer, PacedFramesAdvanceGameTimeByTheWallClock) {
    EngineSettings settings;
    settings.simulatedClock = false;
    Engine engine(settings);
    SimulatedWallClock wall;
    const double start = wall.now;
    FramePacer pacer(wall.Clock());
    double frameLength = 0.0;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Step(static_cast<float>(frameLength));
        // Four milliseconds of work, and a swap that returns at once.
        wall.now += 0.004;
        frameLength = pacer.EndFrame();
    }
    // The loop steps with the length of the frame before, starting from zero, so the 120th length
    // is still to be applied. With this step, 120 frames of 1/60 s make 2.0 s of game time over
    // 121 counted frames.
    engine.Step(static_cast<float>(frameLength));
    EXPECT_NEAR(wall.now - start, 2.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), wall.now - start, 1e-4);
    EXPECT_NEAR(Time::timeAsDouble(), 2.0, 1e-4);
    EXPECT_EQ(Time::frameCount(), 121);
}

}  // namespace
}  // namespace engine::test
