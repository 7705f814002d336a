#include "engine/core/StaticReset.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// The screen is only ever written through inline setters, so nothing else would pull its reset in.
TEST(StaticReset, AnEngineStartsWithTheDefaultScreenWhateverTheLastRunLeft) {
    Screen::SetSize(320, 200);
    Screen::SetDpi(96.0f);
    Screen::SetFullScreenFlag(true);
    const Engine engine;
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::dpi(), 0.0f);
    EXPECT_FALSE(Screen::fullScreen());
}

}  // namespace
}  // namespace engine
