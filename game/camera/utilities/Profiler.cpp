/*
 * Keeps one stopwatch per key in a list private to the source file. Start resets a key's watch,
 * Stop banks the time since then, and GetResults formats every watch, running ones included,
 * without stopping them.
 */
#include "game/camera/utilities/Profiler.h"

#include <utility>

#include "engine/core/StaticReset.h"

namespace Game::Character::Utils {

namespace {

using Clock = std::chrono::steady_clock;

struct Stopwatch {
    Clock::time_point started;
    Clock::duration elapsed{};
    bool running = false;
};

// Built on the first call, so it exists whichever static initialiser asks first.
std::vector<std::pair<std::string, Stopwatch>>& TimeSegments() {
    static std::vector<std::pair<std::string, Stopwatch>> timeSegments;
    return timeSegments;
}

const engine::StaticResetRegistrar resetSegments{[] { TimeSegments().clear(); }};

Stopwatch* Find(const std::string& key) {
    for (auto& [name, watch] : TimeSegments()) {
        if (name == key)
            return &watch;
    }
    return nullptr;
}

}  // namespace

void Profiler::Start(const std::string& key) {
    Stopwatch* watch = Find(key);
    // Adding a key may move the vector's elements, so a pointer from Find must not be kept across
    // Start.
    if (watch == nullptr)
        watch = &TimeSegments().emplace_back(key, Stopwatch{}).second;
    *watch = Stopwatch{Clock::now(), {}, true};
}

void Profiler::Stop(const std::string& key) {
    Stopwatch* watch = Find(key);
    // A second Stop adds nothing, since the first cleared `running`.
    if (watch == nullptr || !watch->running)
        return;
    watch->elapsed += Clock::now() - watch->started;
    watch->running = false;
}

std::vector<std::string> Profiler::GetResults() {
    std::vector<std::string> results;
    for (const auto& [key, watch] : TimeSegments()) {
        const Clock::duration elapsed =
            watch.running ? watch.elapsed + (Clock::now() - watch.started) : watch.elapsed;
        // Both figures cover the whole time: 2.5 ms prints as "2 [ms] | 2500 [us]".
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
        results.push_back(key + " " + std::to_string(ms) + " [ms] | " + std::to_string(us) + " [us]");
    }
    return results;
}

}  // namespace Game::Character::Utils
