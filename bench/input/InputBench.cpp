// The input module's share of a frame: applying the frame's events, the desktop mapping and the latch,
// and the registry lookups that controls and game code make.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/VirtualInput.h"

namespace {

using namespace engine;
using namespace engine::input;

void BM_FrameWithEvents(benchmark::State& state) {
    // Console logging is turned off before the engine exists, so its output does not add to the
    // figures.
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto& input = engine.AddModule<InputModule>();
    // With an argument of 0 the batch is empty, which gives the cost of a frame without events.
    std::vector<InputEvent> events(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < events.size(); ++i) {
        events[i].type = InputEventType::MouseMove;
        events[i].position = {static_cast<float>(i), 10.0f};
        events[i].delta = {1.0f, 0.0f};
    }
    for (auto _ : state) {
        // Queueing is timed together with the step that follows it.
        input.Queue(events);
        engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithEvents)->Arg(0)->Arg(16)->Arg(256);

void BM_RegistryReads(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    engine.AddModule<InputModule>();
    // Holds the registered axes until the benchmark returns, past the last lookup by name.
    std::vector<VirtualAxis> axes;
    for (const char* name : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R", "Lean", "MapZoom"}) {
        axes.push_back(VirtualInput::RegisterAxis(name));
    }
    // One frame runs before timing; the loop itself never steps, so it measures lookups alone.
    engine.Step();
    for (auto _ : state) {
        float sum = VirtualInput::GetAxis("Horizontal") + VirtualInput::GetAxis("Vertical_R");
        // Keeps the compiler from dropping the reads, since nothing else uses the sum.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(VirtualInput::GetButtonDown("Jump"));
    }
}
BENCHMARK(BM_RegistryReads);

}  // namespace
