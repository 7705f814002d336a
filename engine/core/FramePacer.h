#pragma once

#include <functional>

namespace engine {

// Keeps a windowed frame loop to real time. A frame whose buffer swap blocked (a display's vertical
// sync) has already lasted its interval; one whose swap did not (no vertical sync, or a driver that
// reports it but never blocks, as a software renderer behind an off-screen window does) is waited
// out to the target rate, so the loop neither spins nor runs game time faster than the wall clock.
class FramePacer {
public:
    // The wall clock and the way to wait on it; tests hand in a simulated one.
    struct Clock {
        // Seconds on a monotonic clock.
        std::function<double()> now;
        // Blocks the calling thread until `now()` reads at least this.
        std::function<void(double)> waitUntil;
    };
    static Clock SystemClock();

    explicit FramePacer(Clock clock = SystemClock());

    // Call once per frame, after the frame's swap: waits out the rest of the frame interval when
    // the frame was shorter, and returns the real length of the frame that just ended (waits
    // included), which is what the engine's clocks advance by in the next Step.
    double EndFrame();

    // 1 / Time::targetFrameRate(), or 1/60 s while the platform default (-1) is asked for.
    static double Interval();

private:
    Clock m_clock;
    double m_frameStart;
};

}  // namespace engine
