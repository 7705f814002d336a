#pragma once

#include <string>

struct SDL_Window;

namespace engine::render {

struct WindowSettings {
    std::string title = "RoboCity";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullScreen = false;
    // Waits for the display's refresh on each swap, so a windowed run does not spin.
    bool vsync = true;
    // An invisible window: an off-screen GL context for captures in headless runs.
    bool hidden = false;
};

// The game's window with its OpenGL 3.3 core context. It never polls events: the input module owns
// the event pump; the window asks SDL for its drawable size each frame instead.
class Window {
public:
    // Throws std::runtime_error with SDL's reason when no window or context can be made.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const WindowSettings& settings() const { return m_settings; }
    int drawableWidth() const;
    int drawableHeight() const;
    bool fullScreen() const { return m_fullScreen; }
    // Desktop-sized full screen, or back to the window.
    void SetFullScreen(bool fullScreen);
    void ToggleFullScreen() { SetFullScreen(!m_fullScreen); }
    // True when swaps wait for the display (the platform may refuse).
    bool vsyncActive() const { return m_vsyncActive; }
    // Hands the drawable size, density and full-screen state to Screen.
    void SyncScreen() const;
    void MakeCurrent() const;
    void SwapBuffers() const;

    // For engine code that needs the native window (the GUI backend): see NativeWindow.h.
    SDL_Window* nativeHandle() const { return m_window; }
    void* nativeContext() const { return m_context; }

private:
    WindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_fullScreen = false;
    bool m_vsyncActive = false;
};

}  // namespace engine::render
