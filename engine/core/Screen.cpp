/*
 * Holds the screen's size, density and full-screen flag, and registers a reset that puts back the
 * same starting values.
 */
#include "engine/core/Screen.h"

#include "engine/core/StaticReset.h"

namespace engine {
namespace {
StaticResetRegistrar resetScreen{&Screen::Reset};
}

int Screen::s_width = 1920;
int Screen::s_height = 1080;
float Screen::s_dpi = 0.0f;
bool Screen::s_fullScreen = false;

void Screen::Reset() {
    s_width = 1920;
    s_height = 1080;
    s_dpi = 0.0f;
    s_fullScreen = false;
}

}  // namespace engine
