// A frame's dispatch of the per-frame calls when most behaviours implement none of them (colliders,
// bodies, data holders) and a few implement Update. Each iteration times a batch of engine frames
// and, beside it, the floor: the same Update calls made directly on the implementers.
// dispatch_ratio is the frame's time over the floor's, ns_per_frame the frame's own time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using namespace engine;

constexpr int kFramesPerBatch = 100;
constexpr float kFrame = 0.02f;

// Implements no per-frame call: the engine learns that on its first frame.
class Idle : public Behaviour {
    ENGINE_COMPONENT(Idle)
};

class Ticker : public Behaviour {
    ENGINE_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_DispatchFewImplementers(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    const int implementers = static_cast<int>(state.range(1));
    EngineSettings settings;
    settings.frameTime = kFrame;
    Engine engine(settings);
    std::vector<Behaviour*> direct;
    for (int i = 0; i < count; ++i) {
        const Ref<GameObject> object = GameObject::Create("Object");
        // Implementers spread through the list, as they are in a scene.
        if (implementers > 0 && i % (count / implementers) == 0 && static_cast<int>(direct.size()) < implementers) {
            direct.push_back(object->AddComponent<Ticker>().Get());
        } else {
            object->AddComponent<Idle>();
        }
    }
    engine.Step();
    double frameSeconds = 0.0;
    double floorSeconds = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int f = 0; f < kFramesPerBatch; ++f) {
            engine.Step();
        }
        frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int f = 0; f < kFramesPerBatch; ++f) {
            for (Behaviour* behaviour : direct) {
                behaviour->Update();
            }
            benchmark::ClobberMemory();
        }
        floorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerBatch;
    state.counters["ns_per_frame"] = frameSeconds * 1e9 / frames;
    state.counters["floor_ns_per_frame"] = floorSeconds * 1e9 / frames;
    state.counters["dispatch_ratio"] = frameSeconds / floorSeconds;
}
BENCHMARK(BM_DispatchFewImplementers)
    ->Args({1000, 10})
    ->Args({10000, 100})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
