/*
 * Opens an SDL window with an OpenGL 3.3 core context and passes its state on to Screen. The
 * constructor works in a fixed order: video subsystem, context attributes, window, context, swap
 * interval. A failure on the way undoes the earlier steps and throws. Afterwards the window is
 * asked for its drawable size on demand, and SyncScreen publishes that size, the density and the
 * full-screen flag.
 */
#include "engine/render/Window.h"

#include <stdexcept>
#include <string_view>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "engine/core/Screen.h"

namespace engine::render {
namespace {

// Adds SDL's latest error text to the message, so it is meant for use right after a failed SDL
// call.
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// The GL driver that the context loaded stays in the process until it exits, instead of going with
// the last window. What the driver allocated for itself then stays reachable from its own data, and
// the leak check at exit can still name its frames (an unloaded module's frames have no name).
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The loader may report an entry without a name, and a string_view must not be built
            // from null.
            const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (path.find("_dri.so") != std::string_view::npos ||
                path.find("libgallium") != std::string_view::npos) {
                // A handle of our own, never closed: NODELETE keeps it mapped after the loader's dlclose.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero tells dl_iterate_phdr to go on, so all matching modules are pinned, not just
            // the first.
            return 0;
        },
        nullptr);
}

}  // namespace

Window::Window(const WindowSettings& settings) : m_settings(settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("cannot start SDL's video");
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    // With high DPI allowed the drawable can have more pixels than the window's size says:
    // 1280x720 at a scale of 2 gives 2560x1440. Rendering therefore needs drawableWidth and
    // drawableHeight, not the settings.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    flags |= settings.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (m_window == nullptr) {
        // The destructor does not run when a constructor throws, so each failure branch releases
        // what was made before it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot open a window");
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot make an OpenGL 3.3 core context");
    }
    // Only after the context exists is the driver loaded and there to be found.
    KeepGlDriverLoaded();
    m_fullScreen = settings.fullScreen;
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just set. A
    // hidden window never asks for vsync, and a refusal falls through to interval 0.
    m_vsyncActive = settings.vsync && !settings.hidden && SDL_GL_SetSwapInterval(1) == 0;
    if (!m_vsyncActive) {
        SDL_GL_SetSwapInterval(0);
    }
}

Window::~Window() {
    // The reverse of the order of creation: the context goes before its window, and the video
    // subsystem last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

void Window::SetFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen) {
        return;
    }
    // The flag follows only a successful switch, so after a refusal fullScreen() still tells the
    // real state and a later call tries again.
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        m_fullScreen = fullScreen;
    }
}

void Window::SyncScreen() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    // A drawable without an area is not passed on, so Screen keeps its last usable size and code
    // dividing by the height does not meet 0.
    if (w > 0 && h > 0) {
        Screen::SetSize(w, h);
    }
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    // The first output is the diagonal density. When the display or its density is unknown, Screen
    // keeps the value it had.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) {
        Screen::SetDpi(dpi);
    }
    Screen::SetFullScreenFlag(m_fullScreen);
}

void Window::MakeCurrent() const { SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)); }

void Window::SwapBuffers() const { SDL_GL_SwapWindow(m_window); }

}  // namespace engine::render
