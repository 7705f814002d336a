/*
 * Checks the two screen ratios for several sizes and densities, set on a screen whose state is
 * shared beyond each engine.
 */
#include "game/core/controls/ScreenUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(ScreenUtils, RatiosAgainstTheReferenceScreenAndDensity) {
    struct Case {
        int width;
        int height;
        float dpi;
        float scale;
        float dpx;
    };
    // The scale compares the sums of both sides: (2400 + 1080) / (1920 + 1080) = 1.16. Density is
    // divided by 160, and 0 dpi gives 1.
    const Case cases[] = {
        {1920, 1080, 320.0f, 1.0f, 2.0f},
        {960, 540, 160.0f, 0.5f, 1.0f},
        {2400, 1080, 0.0f, 1.16f, 1.0f},
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(ScreenUtils::ScaleRatio(), c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), c.dpx) << c.dpi << " dpi";
    }
    // The screen outlives engines; the next test expects the headless one.
    engine::Screen::Reset();
}

}  // namespace
