/*
 * Measures each frame from the end of the one before and waits out what is left of the target
 * interval.
 */
#include "engine/core/FramePacer.h"

#include <chrono>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

FramePacer::Clock FramePacer::SystemClock() {
    using Steady = std::chrono::steady_clock;
    return {
        [] { return std::chrono::duration<double>(Steady::now().time_since_epoch()).count(); },
        [](double seconds) {
            const auto until = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
            std::this_thread::sleep_until(Steady::time_point(until));
        },
    };
}

FramePacer::FramePacer(Clock clock) : m_clock(std::move(clock)), m_frameStart(m_clock.now()) {}

double FramePacer::Interval() {
    const int rate = Time::targetFrameRate();
    // Zero and negative rates both fall back to 60.
    return 1.0 / (rate > 0 ? rate : 60);
}

double FramePacer::EndFrame() {
    const double deadline = m_frameStart + Interval();
    if (m_clock.now() < deadline) {
        m_clock.waitUntil(deadline);
    }
    const double end = m_clock.now();
    const double length = end - m_frameStart;
    // The next frame starts at the measured end, not at the deadline, so successive lengths add up
    // without gaps and an overlong wait is counted in the frame returned.
    m_frameStart = end;
    return length;
}

}  // namespace engine
