#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

// The application as the platform sees it: folders, pause, focus and quitting.
class Application {
public:
    // The folder where `assets/` lies.
    static const std::string& dataPath();
    // The folder for saved data and screenshots.
    static const std::string& persistentDataPath();
    static bool isDevelopmentBuild();
    static bool isPaused();
    static bool isFocused();
    static bool isQuitting();

    // Asks the frame loop's owner to stop after this frame; OnApplicationQuit runs first.
    static void Quit();

    static bool keepScreenAwake();
    static void SetKeepScreenAwake(bool awake);

    // Raised after the behaviours heard of it: a pause (true) or a resume (false).
    static Event<void(bool)>& pauseChanged();
    static Event<void()>& quitting();

    // Back to the state of a fresh start; the engine's reset registry calls it.
    static void Reset();

private:
    friend class Engine;
    struct State {
        std::string dataPath = ".";
        std::string persistentDataPath;
        bool developmentBuild = false;
        bool paused = false;
        bool focused = true;
        bool quitting = false;
        bool keepScreenAwake = false;
        Event<void(bool)> pauseChanged;
        Event<void()> quitting_;
    };
    static State& state();
};

}  // namespace engine
