// The readers of files that a player can edit or damage, on files far larger than the game writes: the
// work must grow with the file at most linearly, and a damaged length must cost nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/DesktopMapping.h"
#include "engine/platform/JsonValue.h"
#include "engine/platform/Preferences.h"
#include "game/camera/config/ConfigDocument.h"
#include "game/camera/config/ThirdPersonConfig.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/save/PalmoraSerializier.h"
#include "tests/support/TempFolder.h"

namespace {

std::string MappingWithBindings(int64_t count) {
    std::string text = R"({"deadZone": 0.2, "axes": {)";
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += "\"Axis" + std::to_string(i) + "\": [\"D\", \"-A\", \"PadLeftX\"]";
    }
    return text + R"(}, "buttons": {"Jump": ["Space"]}})";
}

void BM_ReadInputMapping(benchmark::State& state) {
    const std::string text = MappingWithBindings(state.range(0));
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(engine::input::DesktopMapping::Parse(text, error));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadInputMapping)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// A camera configuration text with `count` presets of one parameter each.
std::string ConfigWithPresets(int64_t count) {
    using Game::Character::Config::ConfigDocument;
    using engine::JsonValue;
    ConfigDocument document;
    for (int64_t i = 0; i < count; ++i) {
        document.presets.push_back(
            {"Preset" + std::to_string(i),
             {{"FOV", {JsonValue("Range"), JsonValue(50.0f), JsonValue(20.0f), JsonValue(100.0f)}}}});
    }
    return PalmoraSerializier::JSONSerialize(document);
}

void BM_ReadCameraConfiguration(benchmark::State& state) {
    engine::Engine engine;
    engine::Log::SetConsoleEnabled(false);
    const test_support::TempFolder folder{"files-bench"};
    const std::filesystem::path file = folder.path() / "config.json";
    std::ofstream(file) << ConfigWithPresets(state.range(0));
    for (auto _ : state) {
        const auto config = engine::GameObject::Create("Mode")->AddComponent<Game::Character::Config::ThirdPersonConfig>();
        config->Deserialize(file.string());
        benchmark::DoNotOptimize(config->GetFloat("Preset0", "FOV"));
        state.PauseTiming();
        engine::Object::DestroyImmediate(engine::MakeRef(config->gameObject()));
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadCameraConfiguration)->RangeMultiplier(10)->Range(200, 20000)->Complexity(benchmark::oN);

// "Reset progress" on an array whose stored length is damaged: as cheap as the elements that exist.
void BM_ClearArrayWithADamagedLength(benchmark::State& state) {
    engine::Engine engine;
    engine::Log::SetConsoleEnabled(false);
    const test_support::TempFolder folder{"files-bench"};
    engine::Preferences::Open(folder.path());
    for (auto _ : state) {
        state.PauseTiming();
        BaseProfile::StoreArray(std::vector<int32_t>{1, 2, 3}, "Collections");
        BaseProfile::StoreValue(int32_t{2147483647}, "CollectionsLength");
        state.ResumeTiming();
        BaseProfile::ClearArray("Collections");
    }
    engine::Preferences::Close();
}
BENCHMARK(BM_ClearArrayWithADamagedLength);

}  // namespace
