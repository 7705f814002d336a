#pragma once

namespace engine {

// The screen (or window) the game draws on. The window sets it; headless runs keep 1920x1080.
class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // Dots per inch; 0 when the platform does not report it.
    static float dpi() { return s_dpi; }
    static bool fullScreen() { return s_fullScreen; }

    // Called by the platform layer when the window's size or density changes.
    static void SetSize(int width, int height) {
        s_width = width;
        s_height = height;
    }
    static void SetDpi(float dpi) { s_dpi = dpi; }
    static void SetFullScreenFlag(bool fullScreen) { s_fullScreen = fullScreen; }
    static void Reset();

private:
    // Defined beside the reset's registrar, so that every user of the screen links that in.
    static int s_width;
    static int s_height;
    static float s_dpi;
    static bool s_fullScreen;
};

}  // namespace engine
