/*
 * Compares colour arithmetic, HSV conversion and byte conversion with known results. Plain sums
 * may leave the range 0 to 1, while the conversion to bytes clamps.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

#include "engine/core/Color32.h"

namespace engine {
namespace {

TEST(Color, ThreeChannelsMeanOpaqueAndArithmeticIsUnclamped) {
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    // Alpha is added like the other channels, hence 2.
    EXPECT_EQ(Color::yellow() + Color::red(), Color(2.0f, 0.92156863f, 0.015686275f, 2.0f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The blend factor is clamped, so 2 gives the end colour.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
}

TEST(Color, HSVRoundTrip) {
    // Gray has no saturation, so its hue cannot matter on the way back.
    const Color colours[] = {Color::red(), Color(0.2f, 0.6f, 0.4f), Color(0.9f, 0.1f, 0.7f), Color::gray()};
    for (const Color& c : colours) {
        float h = 0.0f;
        float s = 0.0f;
        float v = 0.0f;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c) << c.r << ", " << c.g << ", " << c.b;
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f / 3.0f, 1.0f, 1.0f), Color::green());
    // With the last argument false, a value of 2 is cut to 1.
    EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f, false), Color::red());
}

TEST(Color, Color32ConversionsClampAndRound) {
    const Color32 bytes = Color(1.5f, 0.5f, -1.0f, 1.0f);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(bytes, Color32(255, 128, 0, 255));
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1.0f, 0.0f, 0.2f, 1.0f));
}

}  // namespace
}  // namespace engine
