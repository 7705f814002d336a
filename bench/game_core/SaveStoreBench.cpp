/*
 * Times saving one value to the preference store and reading it back, for several scalar, text,
 * enum, struct and map types, plus a read of an integer array. Each benchmark first opens a store
 * in its own temporary folder, then takes a fixed sample chosen by type and loops over the
 * BaseProfile call. The store is reached through static calls, so the folder object has to stay
 * alive until the loop ends.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "game/core/save/BaseProfile.h"
#include "game/modes/achievements/Achievement.h"
#include "game/modes/achievements/SuicideAchievment.h"
#include "game/vehicles/VehicleList.h"

namespace {

// A preference store of its own in a fresh temporary folder, for one benchmark.
class SaveFolder {
public:
    SaveFolder() {
        // mkdtemp replaces the six trailing X characters in place, so the pattern must be a
        // writable string and names the real folder only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "save-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        engine::Preferences::Open(path_);
    }
    // A copy would close the store and delete the same folder a second time.
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    ~SaveFolder() {
        engine::Preferences::Close();
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the program inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

// Left undefined on purpose of the specialisations below: a type without its own sample fails to
// build.
template <class T>
T Sample();
template <>
bool Sample() {
    return true;
}
template <>
int32_t Sample() {
    return 123456;
}
template <>
int64_t Sample() {
    // The 64-bit one matters: 1 << 40 overflows a 32-bit int, while this gives 1099511627776.
    return int64_t{1} << 40;
}
template <>
float Sample() {
    return 0.1f;
}
template <>
double Sample() {
    // The double next above 0.3, which takes all 17 significant digits to write exactly enough to
    // read back.
    return 0.30000000000000004;
}
template <>
std::string Sample() {
    return "Glock \"17\" \xC3\xA9";
}
template <>
Game::Vehicle::VehicleList Sample() {
    return Game::Vehicle::VehicleList::Taxi;
}
template <>
SuicideAchievment::DethType Sample() {
    return SuicideAchievment::DethType::Falling;
}
template <>
Achievement::SaveLoadAchievmentStruct Sample() {
    return {false, 3, 10};
}
template <>
std::map<std::string, bool> Sample() {
    return {{"FirstQuest", true}, {"SecondQuest", false}, {"ThirdQuest", true}};
}
template <>
std::map<int32_t, int32_t> Sample() {
    return {{3, 10}, {7, 1}, {42, 250}};
}

// One store: the text, the entry and a save to storage, as every store of the game does.
template <class T>
void BM_StoreValue(benchmark::State& state) {
    const SaveFolder folder;
    const T value = Sample<T>();
    for (auto _ : state)
        BaseProfile::StoreValue(value, "Bench");
}

// One read of a stored value: parse, rebuild, convert; nothing is written.
template <class T>
void BM_ResolveValue(benchmark::State& state) {
    const SaveFolder folder;
    const T value = Sample<T>();
    // Stored once before the loop, so each timed read finds an entry.
    BaseProfile::StoreValue(value, "Bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(BaseProfile::ResolveValue("Bench", value));
}

#define SAVE_STORE_BENCH(Kind)                                              \
    BENCHMARK_TEMPLATE(BM_StoreValue, Kind)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_TEMPLATE(BM_ResolveValue, Kind)->Unit(benchmark::kMicrosecond)

SAVE_STORE_BENCH(bool);
SAVE_STORE_BENCH(int32_t);
SAVE_STORE_BENCH(int64_t);
SAVE_STORE_BENCH(float);
SAVE_STORE_BENCH(double);
SAVE_STORE_BENCH(std::string);
SAVE_STORE_BENCH(Game::Vehicle::VehicleList);
SAVE_STORE_BENCH(SuicideAchievment::DethType);
SAVE_STORE_BENCH(Achievement::SaveLoadAchievmentStruct);
using TextToBooleanMap = std::map<std::string, bool>;
using IntegerMap = std::map<int32_t, int32_t>;
// The aliases hide the comma between the map's template arguments, which the preprocessor would
// take for a second macro argument.
SAVE_STORE_BENCH(TextToBooleanMap);
SAVE_STORE_BENCH(IntegerMap);

void BM_ResolveArrayOf1000(benchmark::State& state) {
    const SaveFolder folder;
    std::vector<int32_t> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int32_t>(i * 7);
    BaseProfile::StoreArray(values, "Bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(BaseProfile::ResolveArray<int32_t>("Bench"));
}
BENCHMARK(BM_ResolveArrayOf1000)->Unit(benchmark::kMicrosecond);

}  // namespace
