#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One entry set and saved per iteration, as the game does after every change.
void BM_PreferenceStoreSetAndSave(benchmark::State& state) {
    const TempFolder folder;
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
    const TempFolder folder;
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
