/*
 * The getters and setters all reach the shared state through Initialized, which does the setup on
 * first use, so no caller has to start it explicitly.
 */
#include "game/core/scenes/MApplication.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

MApplication::State MApplication::s_state;
const engine::StaticResetRegistrar MApplication::s_reset{&MApplication::ResetStatics};

MApplication::State& MApplication::Initialized() {
    if (!s_state.initialized) {
        s_state.initialized = true;
        engine::Application::SetKeepScreenAwake(true);
        engine::Log::Info("MApplication initialization performed.");
    }
    return s_state;
}

void MApplication::ResetStatics() {
    // This drops the initialized flag too, so the next access repeats the setup and its log line.
    s_state = State{};
}

int32_t MApplication::CurrentLevel() {
    return Initialized().currentLevel;
}

void MApplication::SetCurrentLevel(int32_t level) {
    Initialized().currentLevel = level;
}

Constants::MenuState MApplication::MenuState() {
    return Initialized().menuState;
}

void MApplication::SetMenuState(Constants::MenuState state) {
    Initialized().menuState = state;
}
