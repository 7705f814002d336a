#pragma once

// Engine-internal: for .cpp files of engine modules that talk to SDL themselves (the GUI backend).
// Game code never includes this.

struct SDL_Window;

namespace engine::render {

// The running engine's window, or null when headless (or no engine runs).
SDL_Window* NativeWindow();
// Its GL context (an SDL_GLContext), or null.
void* NativeGlContext();

}  // namespace engine::render
