/*
 * Keeps application-wide paths, flags and events in one State behind static accessors. Reset,
 * registered below through a static object, replaces that State as a whole, so the fields return
 * to their defaults together, events included.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"

namespace engine {
namespace {
StaticResetRegistrar resetApplication{&Application::Reset};
}  // namespace

Application::State& Application::state() {
    // Built on first use, so it exists even when another static initialiser calls an accessor
    // early.
    static State s;
    return s;
}

void Application::Reset() { state() = State{}; }

const std::string& Application::dataPath() { return state().dataPath; }
const std::string& Application::persistentDataPath() { return state().persistentDataPath; }
bool Application::isDevelopmentBuild() { return state().developmentBuild; }
bool Application::isPaused() { return state().paused; }
bool Application::isFocused() { return state().focused; }
bool Application::isQuitting() { return state().quitting; }
bool Application::keepScreenAwake() { return state().keepScreenAwake; }
void Application::SetKeepScreenAwake(bool awake) { state().keepScreenAwake = awake; }
Event<void(bool)>& Application::pauseChanged() { return state().pauseChanged; }
Event<void()>& Application::quitting() { return state().quitting_; }

void Application::Quit() {
    // Without an engine the request is dropped.
    if (Engine::Exists()) {
        Engine::Instance().Quit();
    }
}

}  // namespace engine
