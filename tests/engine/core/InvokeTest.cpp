/*
 * Checks delayed and repeated calls made by operation name, with frames of a fixed tenth of a
 * second so that the frame a call runs in can be worked out. The ticker records the game time of
 * each tick, and the tests run a number of frames and compare those times or count the calls. They
 * also cover cancelling, disabling, destroying, a stopped time scale and a name nobody registered.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

class Ticker : public Behaviour {
    ENGINE_COMPONENT(Ticker)
public:
    // Invoke is given only a name, so each operation has to be registered before it can be called.
    Ticker() {
        RegisterOperation("Tick", &Ticker::Tick);
        RegisterOperation("Other", &Ticker::Other);
    }
    std::vector<float> ticks;
    int others = 0;
    void Tick() { ticks.push_back(Time::time()); }
    void Other() { ++others; }
};

class Invoking : public testing::Test {
protected:
    // The ticker is made in the body because the engine, a member, is then already built.
    Invoking() { ticker = GameObject::Create("ticker")->AddComponent<Ticker>(); }
    static EngineSettings TenthOfASecond() {
        EngineSettings settings;
        settings.frameTime = 0.1f;
        return settings;
    }
    Engine engine{TenthOfASecond()};
    Ref<Ticker> ticker;
};

TEST_F(Invoking, InvokeRunsOnceAfterItsDelay) {
    // With frames at 0.1, 0.2 and 0.3 s, a delay of 0.25 s has not passed after two frames and has
    // by the third. The two frames after that show that the call does not repeat.
    ticker->Invoke("Tick", 0.25f);
    EXPECT_TRUE(ticker->IsInvoking("Tick"));
    engine.RunFrames(2);
    EXPECT_TRUE(ticker->ticks.empty());
    engine.RunFrames(3);
    ASSERT_EQ(ticker->ticks.size(), 1u);
    EXPECT_NEAR(ticker->ticks[0], 0.3f, 1e-5f);
    EXPECT_FALSE(ticker->IsInvoking());
}

TEST_F(Invoking, InvokeRepeatingWithNoDelayRunsInTheSameFrameAndThenEveryPeriod) {
    engine.Step();
    // Asked for at 0.1 s, so the calls fall due at 0.1, 0.3 and 0.5 s, and the first runs in the
    // frame at 0.2 s. The period counts from the due time: counted from when the first call ran,
    // the second would come at 0.4 s. The next is due at 0.7 s, after the last frame at 0.6 s.
    ticker->InvokeRepeating("Tick", 0.0f, 0.2f);
    engine.RunFrames(5);
    ASSERT_EQ(ticker->ticks.size(), 3u);
    EXPECT_NEAR(ticker->ticks[0], 0.2f, 1e-5f);
    EXPECT_NEAR(ticker->ticks[1], 0.3f, 1e-5f) << "due at 0.3 s";
    EXPECT_NEAR(ticker->ticks[2], 0.5f, 1e-5f);
}

TEST_F(Invoking, CallsGoOnWhileDisabledOrInactiveAndEndWhenDestroyed) {
    ticker->InvokeRepeating("Tick", 0.0f, 0.1f);
    ticker->SetEnabled(false);
    engine.RunFrames(2);
    ticker->gameObject().SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(ticker->ticks.size(), 4u);
    ticker->gameObject().SetActive(true);
    Object::Destroy(Ref<GameObject>(&ticker->gameObject()));
    engine.RunFrames(3);
    EXPECT_FALSE(ticker);
}

TEST_F(Invoking, CancelInvokeByNameLeavesTheOthers) {
    ticker->InvokeRepeating("Tick", 0.0f, 0.1f);
    ticker->InvokeRepeating("Other", 0.0f, 0.1f);
    ticker->CancelInvoke("Tick");
    engine.RunFrames(3);
    EXPECT_TRUE(ticker->ticks.empty());
    EXPECT_EQ(ticker->others, 3);
    ticker->CancelInvoke();
    EXPECT_FALSE(ticker->IsInvoking());
}

TEST_F(Invoking, TimeScaleZeroHoldsDelayedCalls) {
    // Shorter than one frame, so with time running the first frame would already make this call.
    ticker->Invoke("Tick", 0.05f);
    Time::SetTimeScale(0.0f);
    engine.RunFrames(5);
    EXPECT_TRUE(ticker->ticks.empty());
}

TEST_F(Invoking, AnUnknownOperationIsLogged) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::SetConsoleEnabled(false);
    Log::AddSink(log);
    ticker->Invoke("Missing", 0.0f);
    engine.Step();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Missing"));
}

}  // namespace
}  // namespace engine
