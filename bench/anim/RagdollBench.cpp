#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/anim/HumanoidRig.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/RagdollBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/Ground.h"

namespace {

using namespace engine;
using namespace engine::anim;

constexpr int kFrames = 60;

// A crowd of bodies knocked down at once, as after an explosion: `count` ragdolls in rows of ten, 1.5 m
// apart, so that neighbours may fall onto each other.
std::unique_ptr<Engine> KnockDownCrowd(int count) {
    auto engine = std::make_unique<Engine>();
    test_support::CreateGround({200.0f, 1.0f, 200.0f});
    for (int i = 0; i < count; ++i) {
        const Ref<GameObject> body = GameObject::Create("Body");
        body->transform().SetPosition(
            {static_cast<float>(i % 10) * 1.5f, 0.2f, static_cast<float>(i / 10) * 1.5f});
        HumanoidRig::Build(Ref<Transform>(&body->transform()));
        RagdollBuilder::Build(*body)->SetRagdolled(true);
    }
    return engine;
}

// Each iteration builds the scene untimed, lets `settleFrames` pass untimed and times one second of
// frames. us_per_ragdoll is a ragdoll's share of a frame in microseconds: flat when the cost grows
// linearly with the crowd.
void RunCrowd(benchmark::State& state, int settleFrames) {
    Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Engine> engine;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // The last scene goes with its engine, untimed, before the next one is made.
        engine.reset();
        engine = KnockDownCrowd(count);
        engine->RunFrames(settleFrames);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine->RunFrames(kFrames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetComplexityN(count);
    state.counters["us_per_ragdoll"] =
        seconds * 1e6 / (static_cast<double>(state.iterations()) * kFrames * static_cast<double>(count));
}

// The first second: the bodies fall and land.
void RagdollsFalling(benchmark::State& state) {
    RunCrowd(state, 0);
}
BENCHMARK(RagdollsFalling)->RangeMultiplier(4)->Range(1, 64)->Complexity();

// The same bodies twelve seconds later, lying where they fell (bodies heaped on each other take longest
// to come to rest).
void RagdollsLying(benchmark::State& state) {
    RunCrowd(state, 12 * kFrames);
}
BENCHMARK(RagdollsLying)->RangeMultiplier(4)->Range(1, 64)->Complexity();

}  // namespace
