#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using test_support::TempFolder;

// One entry set and saved per iteration, as the game does after every change.
void BM_PreferenceStoreSetAndSave(benchmark::State& state) {
    const TempFolder folder("prefs-bench");
    engine::PreferenceStore store(folder.path());
    int32_t value = 0;
    for (auto _ : state) {
        store.SetString("v1_3_Money", "{\"$content\":" + std::to_string(++value) + ",\"$type\":\"System.Int32\"}");
        store.Save();
    }
}
BENCHMARK(BM_PreferenceStoreSetAndSave)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

// A shop change: four arrays of `range` elements, one entry each, then a single save.
void BM_PreferenceStoreSaveOfFourArrays(benchmark::State& state) {
    const TempFolder folder("prefs-bench");
    engine::PreferenceStore store(folder.path());
    const int elements = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const char* array : {"BoughtItemsKeys", "BoughtItemsValues", "GemsBoughtItemsKeys", "GemsBoughtItemsValues"}) {
            store.SetString(std::string(array) + "Length", std::to_string(elements));
            for (int i = 0; i < elements; ++i) {
                store.SetString(std::string(array) + std::to_string(i), std::to_string(round * 1000 + i));
            }
        }
        store.Save();
    }
}
BENCHMARK(BM_PreferenceStoreSaveOfFourArrays)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
