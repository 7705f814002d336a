/*
 * Checks the canvas scale factor for several screen sizes and match settings, and that the canvas
 * still covers the screen at that scale. Each case builds a new engine and runs one frame before
 * reading the results.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui {
namespace {

TEST(Canvas, ScalesFromTheReferenceResolution) {
    struct Case {
        int width;
        int height;
        float match;
        float expected;
    };
    // Match 0 follows the width and 1 the height. In between, the ratios blend geometrically:
    // 2160x1080 gives 1.125 and 1, and at 0.5 the factor is sqrt(1.125) = 1.0606602, not the
    // average 1.0625.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {3840, 2160, 0.5f, 2.0f},
        {1280, 720, 0.0f, 2.0f / 3.0f},
        {1080, 1920, 0.0f, 0.5625f},
        {1080, 1920, 1.0f, 1920.0f / 1080.0f},
        {2160, 1080, 0.5f, 1.0606602f},
    };
    for (const Case& c : cases) {
        Engine engine;
        Screen::SetSize(c.width, c.height);
        Ref<Canvas> canvas = DefaultControls::CreateCanvas();
        canvas->matchWidthOrHeight = c.match;
        engine.Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        const Rect covered = canvas->rectTransform().screenRect();
        EXPECT_NEAR(covered.width, static_cast<float>(c.width), 1e-2f) << "the canvas covers the screen";
        EXPECT_NEAR(covered.height, static_cast<float>(c.height), 1e-2f);
    }
}

}  // namespace
}  // namespace engine::ui
