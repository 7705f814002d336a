/*
 * Defines the clocks' shared state and blocks the main thread: a simulated clock advances its real
 * time, otherwise the thread sleeps.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <thread>

#include "engine/core/StaticReset.h"

namespace engine {

Time::State Time::s;

void Time::BlockMainThread(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    if (s.simulatedClock) {
        s.realtime += seconds;
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
}

}  // namespace engine
