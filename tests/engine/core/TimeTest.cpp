/*
 * Checks how one engine step turns a frame's length into clocks and fixed steps. The real clock
 * takes the full length, the frame time is clamped to 1/3 s, the time scale is applied after that,
 * and whole steps of 0.02 s are taken from the result while the rest is carried on. StepCounter
 * records what Time reports inside a fixed step.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

class StepCounter : public Behaviour {
    ENGINE_COMPONENT(StepCounter)
public:
    int fixedSteps = 0;
    float deltaInFixedStep = 0.0f;
    int frameInFixedStep = 0;
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a fixed step this is the step's length, not the frame's.
        deltaInFixedStep = Time::deltaTime();
        frameInFixedStep = Time::frameCount();
    }
};

struct FixedStepCase {
    float frame;
    float timeScale;
    int steps;
    float carriedAfter;  // what the next 0.02 s frame shows: one more step when the carry was >= 0
};

TEST(Time, FixedStepsFollowTheScaledFrameTimeAfterTheClamp) {
    const FixedStepCase cases[] = {
        {0.05f, 1.0f, 2, 0.01f},  // two steps, 0.01 s carried
        {1.0f, 1.0f, 16, 0.0f},   // clamped to 1/3 s first: 16 steps
        {0.05f, 0.0f, 0, 0.0f},   // time scale 0 runs none
        {0.02f, 0.5f, 0, 0.0f},   // half speed: 0.01 s is not yet a step
    };
    for (const FixedStepCase& c : cases) {
        // A new engine for each case, so that time carried over from one does not add a step to
        // the next.
        Engine engine;
        Ref<StepCounter> counter = GameObject::Create("counter")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        engine.Step(c.frame);
        EXPECT_EQ(counter->fixedSteps, c.steps) << "frame " << c.frame << " at scale " << c.timeScale;
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(counter->deltaInFixedStep, 0.02f);
            EXPECT_EQ(counter->frameInFixedStep, 1) << "frameCount advances before the frame's steps";
        }
        if (c.timeScale == 0.0f) {
            // Scale 0 stops the scaled delta alone; the fixed step's length and the unscaled delta
            // keep their values.
            EXPECT_EQ(Time::deltaTime(), 0.0f);
            EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
            EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.frame);
        }
    }
}

TEST(Time, AFrameOfOneHundredthCarriesIntoTheNext) {
    Engine engine;
    Ref<StepCounter> counter = GameObject::Create("counter")->AddComponent<StepCounter>();
    engine.Step(0.05f);
    engine.Step(0.01f);
    EXPECT_EQ(counter->fixedSteps, 3) << "0.01 s carried plus 0.01 s make a third step";
}

TEST(Time, ClocksAdvanceAsTheyShould) {
    Engine engine;
    engine.Step(0.5f);
    EXPECT_EQ(Time::frameCount(), 1);
    // The real clock takes the 0.5 s whole while the frame time stops at 1/3 s.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
    Time::SetTimeScale(0.0f);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f / 3.0f + 0.1f);
    Time::BlockMainThread(0.5f);
    // 0.5 + 0.1 from the two frames and 0.5 from the block.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.1f) << "a block advances the simulated real clock";
}

}  // namespace
}  // namespace engine
