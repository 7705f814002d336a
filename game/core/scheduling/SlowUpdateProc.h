#pragma once

#include <functional>

namespace Game::GlobalComponent {

// Runs a callback once per interval for an owner that ticks it from its physics step (or its frame step).
// The first tick runs it; an overshoot of the countdown is carried into the next period. An owner that stops
// ticking pauses it.
class SlowUpdateProc {
public:
    using SlowUpdateDelegate = std::function<void()>;

    // `updateTime` in seconds.
    SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime)
        : slowUpdate(std::move(slowUpdate)), updateTime(updateTime) {}

    // One tick, lasting the current step. A callback that throws leaves the countdown as it was, so the
    // next tick tries again.
    void ProceedOnFixedUpdate();

    // Read inside the callback: the time since its previous run, overshoot included.
    float DeltaTime() const { return updateTime - updateCurrentTime; }

    float UpdateTime() const { return updateTime; }
    // Takes effect when the current countdown runs out.
    void SetUpdateTime(float value) { updateTime = value; }

private:
    SlowUpdateDelegate slowUpdate;
    float updateTime;
    float updateCurrentTime = 0.0f;
};

}  // namespace Game::GlobalComponent
