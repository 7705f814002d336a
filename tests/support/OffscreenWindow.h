#pragma once

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"

namespace test_support {

// An engine that draws: off-screen unless the run asks for another video driver.
inline engine::EngineSettings Windowed() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::EngineSettings settings;
    settings.headless = false;
    return settings;
}

// A window of `width` by `height` that never waits for a display refresh.
inline void AddWindow(engine::Engine& engine, int width, int height,
                      std::string title = engine::render::WindowSettings{}.title) {
    engine::render::WindowSettings window;
    window.title = std::move(title);
    window.width = width;
    window.height = height;
    window.vsync = false;
    engine.AddModule<engine::render::RenderModule>(window);
}

}  // namespace test_support
