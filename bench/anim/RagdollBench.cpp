#include <benchmark/benchmark.h>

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

// Bodies knocked down at once, as after an explosion in a crowd: the frame cost of falling ragdolls
// grows with their number. Each iteration builds the scene untimed and times one second of frames.
void RagdollsFalling(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    std::unique_ptr<Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        // The last scene goes with its engine, untimed, before the next one is made.
        engine.reset();
        engine = std::make_unique<Engine>();
        test_support::CreateGround({200.0f, 1.0f, 200.0f});
        for (int i = 0; i < state.range(0); ++i) {
            const Ref<GameObject> body = GameObject::Create("Body");
            body->transform().SetPosition(
                {static_cast<float>(i % 10) * 1.5f, 0.2f, static_cast<float>(i / 10) * 1.5f});
            HumanoidRig::Build(Ref<Transform>(&body->transform()));
            RagdollBuilder::Build(*body)->SetRagdolled(true);
        }
        state.ResumeTiming();
        engine->RunFrames(60);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RagdollsFalling)->RangeMultiplier(4)->Range(1, 64)->Complexity();

}  // namespace
