#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class World;
class RoutineScheduler;
class DelayedCalls;
class FrameProfile;

struct EngineSettings {
    // Without a window nothing is drawn; every object still exists and runs.
    bool headless = true;
    // On a simulated clock every Step() without an argument lasts `frameTime` of real time.
    bool simulatedClock = true;
    float frameTime = 1.0f / 60.0f;
    // Where `assets/` lies.
    std::string dataPath = ".";
    // Where saved data goes; empty means a folder of the user's.
    std::string persistentDataPath;
    bool developmentBuild = false;
};

// The running engine: the world of objects, the routines and delayed calls, the modules, and the frame
// loop that drives them all. One exists at a time; creating it resets every piece of process-wide state.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool Exists();

    const EngineSettings& settings() const { return m_settings; }

    // One frame; the real time it took is the settings' frame time, or the given one.
    void Step();
    void Step(float realDeltaTime);
    void RunFrames(int count);
    // Frames of the settings' frame time until at least `seconds` of real time have passed.
    void RunFor(float seconds);

    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto module = std::make_unique<M>(std::forward<Args>(args)...);
        M& added = *module;
        m_modules.push_back(std::move(module));
        return added;
    }
    // The first module that is an M. A found one is remembered by type: components ask for their
    // module many times a frame, and a walk casts every module. The few types asked for are kept in a
    // short list compared by their type_info, which costs less than hashing the type's name. Within
    // one program a type has one type_info, so the addresses are tried first: comparing two
    // type_infos of different types compares their names.
    template <class M>
    M* GetModule() const {
        const std::type_info& type = typeid(M);
        for (const ModuleLookup& known : m_moduleLookups) {
            if (known.type == &type) {
                return static_cast<M*>(known.module);
            }
        }
        for (const ModuleLookup& known : m_moduleLookups) {
            if (*known.type == type) {
                return static_cast<M*>(known.module);
            }
        }
        for (const auto& module : m_modules) {
            if (auto* found = dynamic_cast<M*>(module.get())) {
                m_moduleLookups.push_back({&type, static_cast<void*>(found)});
                return found;
            }
        }
        return nullptr;
    }
    template <class M>
    M& GetOrAddModule() {
        if (M* found = GetModule<M>()) {
            return *found;
        }
        return AddModule<M>();
    }

    // Application state changes, as the platform reports them.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    // Runs OnApplicationQuit and the quit listeners once; the frame loop's owner then stops stepping.
    void Quit();
    bool quitRequested() const { return m_quitRequested; }

    // Adds each stage's time of every following frame to `profile`; null stops.
    void SetProfile(std::shared_ptr<FrameProfile> profile) { m_profile = std::move(profile); }
    // The profile being filled, for modules that split their own stage further; null when none is kept.
    FrameProfile* profile() const { return m_profile.get(); }

private:
    void RunFixedSteps();

    EngineSettings m_settings;
    std::unique_ptr<World> m_world;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<DelayedCalls> m_delayedCalls;
    std::vector<std::unique_ptr<EngineModule>> m_modules;
    // Found modules by the type asked for; forgotten as modules go.
    struct ModuleLookup {
        const std::type_info* type;
        void* module;
    };
    mutable std::vector<ModuleLookup> m_moduleLookups;
    double m_accumulator = 0.0;
    bool m_quitRequested = false;
    bool m_quitDispatched = false;
    std::shared_ptr<FrameProfile> m_profile;
};

}  // namespace engine
