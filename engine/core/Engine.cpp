/*
 * Drives frames through a fixed order of stages: module input, clocks, physics steps, Update,
 * animation, LateUpdate, drawing, GUI, then destruction and scene loads. Step adds the clamped,
 * scaled frame time to an accumulator, which RunFixedSteps spends in whole fixed steps before
 * Update runs. The constructor publishes the engine through a file-level pointer that Instance
 * reads, and both ends of its life reset the shared clock and statics. Pause, focus and quit
 * changes are recorded first and then passed to enabled behaviours.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Borrowed, not owned: the constructor sets it and the destructor clears it once the world,
// modules and routines are gone.
Engine* g_engine = nullptr;
// A fixed step is due when the accumulator holds it up to rounding.
constexpr double kStepTolerance = 1e-7;

// Runs `work`, adding its time to the profile's stage when there is a profile.
template <class F>
void Timed(FrameProfile* profile, std::string_view stage, F&& work) {
    if (profile == nullptr) {
        work();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    work();
    profile->Add(stage, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

constexpr std::string_view kScripts = "Scripts";
}  // namespace

Engine::Engine(EngineSettings settings) : m_settings(std::move(settings)) {
    // Checked before any reset, so a refused second engine leaves the running one's clock and
    // statics untouched.
    if (g_engine != nullptr) {
        throw std::logic_error("Only one engine can run at a time.");
    }
    StaticReset::ResetAll();
    Time::s = Time::State{};
    Time::s.simulatedClock = m_settings.simulatedClock;
    Application::State& app = Application::state();
    app.dataPath = m_settings.dataPath;
    app.persistentDataPath = m_settings.persistentDataPath;
    app.developmentBuild = m_settings.developmentBuild;
    // Published before the routines, delayed calls and world are made, so code run by their
    // constructors can already reach Instance().
    g_engine = this;
    m_routines = std::make_unique<RoutineScheduler>();
    m_delayedCalls = std::make_unique<DelayedCalls>();
    m_world = std::make_unique<World>();
}

Engine::~Engine() {
    // Objects go first (their OnDisable and OnDestroy may still use modules and routines), then the
    // modules in reverse order of addition.
    m_world.reset();
    while (!m_modules.empty()) {
        // A module's destructor may call GetModule and refill the lookups, so they are emptied
        // before each removal and once more after the last.
        m_moduleLookups.clear();
        m_modules.pop_back();
    }
    m_moduleLookups.clear();
    m_delayedCalls.reset();
    m_routines.reset();
    g_engine = nullptr;
    StaticReset::ResetAll();
    Time::s = Time::State{};
}

Engine& Engine::Instance() {
    if (g_engine == nullptr) {
        throw std::logic_error("The engine is not running: create an engine::Engine first.");
    }
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::Step() { Step(m_settings.frameTime); }

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Step();
    }
}

void Engine::RunFor(float seconds) {
    // The tolerance keeps rounding from costing an extra frame: 60 frames that sum to a hair under
    // one second still count as one second. Zero or negative `seconds` runs no frame.
    const double end = Time::s.realtime + seconds - kStepTolerance;
    while (Time::s.realtime < end) {
        Step();
    }
}

void Engine::Step(float realDeltaTime) {
    Time::State& time = Time::s;
    FrameProfile* const profile = m_profile.get();
    ++time.frameCount;
    for (const auto& module : m_modules) {
        Timed(profile, module->name(), [&] { module->BeginFrame(); });
    }

    // The frame's real time is clamped before anything is derived from it.
    const float realStep = std::max(realDeltaTime, 0.0f);
    // realtime takes the whole frame, the other clocks the capped one. With a maximum of 0.1 and a
    // time scale of 0.5, a 0.25 s frame adds 0.25 to realtime, 0.1 to unscaledTime and 0.05 to
    // time and the accumulator.
    time.realtime += realStep;
    const float unscaled = std::min(realStep, time.maximumDeltaTime);
    time.unscaledDeltaTime = unscaled;
    time.unscaledTime += unscaled;
    time.deltaTime = unscaled * time.timeScale;
    time.time += time.deltaTime;
    m_accumulator += time.deltaTime;

    RunFixedSteps();

    Timed(profile, kScripts, [&] {
        m_world->RunStarts();
        m_world->Dispatch(World::Pass::Update);
        m_routines->ResumeInUpdate();
        // Delayed calls are given the scaled clock, which stands still at a time scale of 0.
        m_delayedCalls->Run(time.time);
    });
    for (const auto& module : m_modules) {
        Timed(profile, module->name(), [&] { module->Animate(time.deltaTime); });
    }
    // Runs after every module has animated, so behaviours can read or adjust this frame's poses
    // before drawing.
    Timed(profile, kScripts, [&] { m_world->Dispatch(World::Pass::LateUpdate); });

    if (!m_settings.headless) {
        for (const auto& module : m_modules) {
            Timed(profile, module->name(), [&] { module->Render(); });
        }
    }
    // Separate loops, so that every module has begun its GUI before the first behaviour draws and
    // none ends it before the last has.
    for (const auto& module : m_modules) {
        Timed(profile, module->name(), [&] { module->BeginGui(); });
    }
    Timed(profile, "Gui", [&] { m_world->Dispatch(World::Pass::Gui); });
    for (const auto& module : m_modules) {
        Timed(profile, module->name(), [&] { module->EndGui(); });
    }

    Timed(profile, kScripts, [&] {
        m_routines->ResumeAtEndOfFrame();
        // Destruction waits until the frame's passes and routines are over, and comes before
        // pending scene work.
        m_world->FlushDestroyed(time.time);
        SceneManager::ProcessPending();
    });
    for (const auto& module : m_modules) {
        Timed(profile, module->name(), [&] { module->EndFrame(); });
    }
}

void Engine::RunFixedSteps() {
    Time::State& time = Time::s;
    FrameProfile* const profile = m_profile.get();
    const double step = time.fixedDeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 stays for later
    // frames; a short frame may run none.
    while (m_accumulator + kStepTolerance >= step) {
        m_accumulator -= step;
        time.fixedTime += step;
        time.inFixedStep = true;
        Timed(profile, kScripts, [&] {
            m_world->RunStarts();
            m_world->Dispatch(World::Pass::FixedUpdate);
        });
        for (const auto& module : m_modules) {
            Timed(profile, module->name(), [&] { module->FixedAnimate(time.fixedDeltaTime); });
        }
        // A second loop, so every module's FixedAnimate is done before any module simulates.
        for (const auto& module : m_modules) {
            Timed(profile, module->name(), [&] { module->Simulate(time.fixedDeltaTime); });
        }
        Timed(profile, kScripts, [&] { m_routines->ResumeAfterFixedStep(); });
        time.inFixedStep = false;
    }
    // The tolerance can start a step slightly early: 0.01999995 less 0.02 leaves -0.00000005,
    // which is dropped here rather than carried as a debt.
    if (m_accumulator < 0.0) {
        m_accumulator = 0.0;
    }
}

void Engine::SetApplicationPaused(bool paused) {
    Application::State& app = Application::state();
    if (app.paused == paused) {
        return;
    }
    // Stored before the handlers run, so they read the new state, and a nested call with the same
    // value returns at once.
    app.paused = paused;
    m_world->ForEachEnabled([paused](Behaviour& b) {
        World::SafeCall(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
    app.pauseChanged.InvokeLogged("pause", paused);
}

void Engine::SetApplicationFocused(bool focused) {
    Application::State& app = Application::state();
    if (app.focused == focused) {
        return;
    }
    app.focused = focused;
    m_world->ForEachEnabled([focused](Behaviour& b) {
        World::SafeCall(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
    });
}

void Engine::Quit() {
    m_quitRequested = true;
    if (m_quitDispatched) {
        return;
    }
    // Set before the handlers run, so a behaviour that calls Quit from OnApplicationQuit does not
    // start a second round.
    m_quitDispatched = true;
    Application::state().quitting = true;
    m_world->ForEachEnabled([](Behaviour& b) { World::SafeCall(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
    Application::state().quitting_.InvokeLogged("quit");
}

}  // namespace engine
