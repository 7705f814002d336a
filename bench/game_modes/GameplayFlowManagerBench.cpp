#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/modes/GameplayFlowManager.h"

namespace {

// What every hit and every death pays outside a match: asking for a manager that a scene of 5,000
// objects does not hold.
void BM_InstanceWithoutAMatch(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 5000; ++i)
        engine::GameObject::Create("Prop");
    for (auto _ : state)
        benchmark::DoNotOptimize(GameplayFlowManager::Instance());
}
BENCHMARK(BM_InstanceWithoutAMatch);

void BM_InstanceInAMatch(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 5000; ++i)
        engine::GameObject::Create("Prop");
    engine::GameObject::Create("Match")->AddComponent<GameplayFlowManager>();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameplayFlowManager::Instance());
}
BENCHMARK(BM_InstanceInAMatch);

}  // namespace
