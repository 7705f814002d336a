#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Game::Character::Utils {

// Named stopwatches for the camera modes' debug overlay.
class Profiler {
public:
    // Restarts the stopwatch, creating it on first use.
    static void Start(const std::string& key);
    // A key that was never started is ignored.
    static void Stop(const std::string& key);
    // "key <ms> [ms] | <us> [us]" per stopwatch, in the order they were first started.
    static std::vector<std::string> GetResults();
};

}  // namespace Game::Character::Utils
