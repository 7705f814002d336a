#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks, advanced by the frame loop. Times are in seconds.
class Time {
public:
    // Scaled time of this frame; inside a physics step it reads the fixed step. Exactly 0 at time scale 0.
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    // The physics step, a constant of the engine's settings (0.02 s).
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { s.fixedDeltaTime = step; }
    // Scaled time since start; inside a physics step it reads fixedTime.
    static float time() { return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time); }
    static double timeAsDouble() { return s.inFixedStep ? s.fixedTime : s.time; }
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    // Real time since the engine started; pauses and time scale do not stop it.
    static float realtimeSinceStartup() { return static_cast<float>(s.realtime); }
    static double realtimeSinceStartupAsDouble() { return s.realtime; }
    static float timeSinceLevelLoad() { return static_cast<float>(s.time - s.levelLoadTime); }
    // 1 in the first frame; it advances before that frame's physics steps.
    static int frameCount() { return s.frameCount; }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
    // The longest frame the clocks advance by; longer frames are clamped before anything else.
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { s.maximumDeltaTime = seconds; }
    static bool inFixedTimeStep() { return s.inFixedStep; }
    // The frame rate the platform paces frames to; -1 is the platform's default.
    static int targetFrameRate() { return s.targetFrameRate; }
    static void SetTargetFrameRate(int rate) { s.targetFrameRate = rate; }

    // The main thread is about to block for `seconds`: on a simulated clock the real time advances
    // by that much instead of the thread sleeping.
    static void BlockMainThread(float seconds);

    // A scene has just been loaded: timeSinceLevelLoad starts again from 0.
    static void MarkLevelLoaded() { s.levelLoadTime = s.time; }

private:
    friend class Engine;
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        float maximumDeltaTime = 1.0f / 3.0f;
        double time = 0.0;
        double fixedTime = 0.0;
        double unscaledTime = 0.0;
        double realtime = 0.0;
        double levelLoadTime = 0.0;
        double pendingBlock = 0.0;
        int frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
        bool simulatedClock = true;
    };
    static State s;
};

}  // namespace engine
