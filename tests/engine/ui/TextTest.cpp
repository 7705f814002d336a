/*
 * Checks text layout, UTF-8 decoding and glyph drawing. The layout tests pass the engine's font,
 * an area and settings straight to TextGenerator and judge the glyph rectangles, line counts and
 * sizes it returns. They change one settings object step by step, so later checks inherit earlier
 * values. The drawing test goes through a Text on a canvas, a frame and the draw list down to the
 * atlas pixels.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {
namespace {

using test::TransformOf;

// Starts inverted, so the first glyph replaces the bounds; with no glyphs the minimums stay above
// the maximums.
struct Extent {
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
};

Extent ExtentOf(const std::vector<PlacedGlyph>& glyphs) {
    Extent e;
    for (const PlacedGlyph& g : glyphs) {
        e.xMin = std::min(e.xMin, g.rect.xMin());
        e.xMax = std::max(e.xMax, g.rect.xMax());
        e.yMin = std::min(e.yMin, g.rect.yMin());
        e.yMax = std::max(e.yMax, g.rect.yMax());
    }
    return e;
}

TEST(Text, WrapsWordsInsideItsWidthAndAlignsLines) {
    Engine engine;
    Font& font = UiModule::Instance().font();
    const Rect area(0, 0, 200, 300);
    TextGenerationSettings settings;
    settings.fontSize = 24;

    const TextGenerator::Result wrapped =
        TextGenerator::Generate(font, "the quick brown fox jumps over the lazy dog", area, settings);
    EXPECT_GE(wrapped.lineCount, 2);
    const Extent left = ExtentOf(wrapped.glyphs);
    EXPECT_GE(left.xMin, 0.0f);
    EXPECT_LE(left.xMax, 200.0f);
    EXPECT_LE(left.yMax, 300.0f);
    // y grows upwards, so the top line must reach within one font size, 24, of the area's top at
    // 300. An empty result would fail here, as yMax would still be -1e9.
    EXPECT_GT(left.yMax, 300.0f - 24.0f) << "upper alignment starts at the top";

    settings.alignment = TextAnchor::LowerRight;
    const Extent right = ExtentOf(TextGenerator::Generate(font, "end", area, settings).glyphs);
    EXPECT_GT(right.xMax, 190.0f);
    EXPECT_LT(right.yMin, 12.0f);

    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.alignment = TextAnchor::UpperLeft;
    EXPECT_EQ(TextGenerator::Generate(font, "the quick brown fox jumps over the lazy dog", area, settings)
                  .lineCount,
              1);

    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    EXPECT_GE(
        TextGenerator::Generate(font, "Supercalifragilisticexpialidocious", Rect(0, 0, 60, 300), settings)
            .lineCount,
        3)
        << "a word wider than the line is cut";
    // The empty line between the two adjacent breaks counts too.
    EXPECT_EQ(TextGenerator::Generate(font, "one\ntwo\n\nfour", area, settings).lineCount, 4);
}

TEST(Text, BestFitPicksTheLargestSizeThatFitsAndTruncationDropsLines) {
    Engine engine;
    Font& font = UiModule::Instance().font();
    TextGenerationSettings settings;
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 8;
    settings.resizeTextMaxSize = 80;
    const Rect area(0, 0, 300, 40);
    const TextGenerator::Result fitted = TextGenerator::Generate(font, "Fits on one line", area, settings);
    EXPECT_GT(fitted.fontSizeUsed, 14);
    EXPECT_LT(fitted.fontSizeUsed, 40);
    EXPECT_LE(fitted.extent.x, 300.5f);
    EXPECT_LE(fitted.extent.y, 40.5f);
    settings.fontSize = fitted.fontSizeUsed + 1;
    settings.resizeTextForBestFit = false;
    const Vector2 bigger = TextGenerator::PreferredSize(font, "Fits on one line", settings, 300);
    // Text that is too wide may wrap and grow in height instead, so exceeding either limit is
    // enough.
    EXPECT_TRUE(bigger.x > 300.5f || bigger.y > 40.5f) << "one size more would not fit";

    settings.fontSize = 20;
    const TextGenerator::Result truncated =
        TextGenerator::Generate(font, "a\nb\nc\nd\ne", Rect(0, 0, 100, 50), settings);
    // lineCount covers the lines kept: of five, two fit in 50 units at size 20.
    EXPECT_EQ(truncated.lineCount, 2);
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(TextGenerator::Generate(font, "a\nb\nc\nd\ne", Rect(0, 0, 100, 50), settings).lineCount, 5);
}

TEST(Text, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(TextGenerator::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), U"A\u00E9\u20AC");
    // 0xFF cannot begin a UTF-8 sequence and becomes one U+FFFD; the three-byte sequence cut after
    // two bytes gives one for each byte. The y between them survives.
    EXPECT_EQ(TextGenerator::DecodeUtf8("x\xFFy\xE2\x82"), U"x\uFFFDy\uFFFD\uFFFD");
}

TEST(Text, DrawsLegibleGlyphsFromTheAtlasAtTheCanvasScale) {
    Engine engine;
    Screen::SetSize(1280, 720);
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Text> text = DefaultControls::CreateText(TransformOf(canvas), "Label", "HUD 42", 30);
    text->rectTransform().SetSizeDelta(Vector2(400, 60));
    text->SetColor(Color(1, 1, 0, 1));
    engine.Step();

    const DrawList& list = UiModule::Instance().BuildDrawList();
    // The label has six characters, one of them a space. This check must stop the test on failure
    // because quads()[0] is read next.
    ASSERT_EQ(list.size(), 5u) << "one quad per visible glyph: the space draws nothing";
    const Font& font = UiModule::Instance().font();
    EXPECT_EQ(list.quads()[0].textureId, font.atlas()->id());
    // The reported size stays in canvas units and is not the 20 pixels used for rasterising.
    EXPECT_EQ(text->fontSizeUsed(), 30);
    // The 'H' is rasterised at 30 × 2/3 = 20 pixels: a glyph about 14 pixels tall on screen.
    const DrawQuad& h = list.quads()[0];
    const float height = h.corners[1].y - h.corners[0].y;
    EXPECT_NEAR(height, 14.0f, 2.0f);
    EXPECT_EQ(h.color, Color(1, 1, 0, 1));
    // The glyph's bitmap has solid strokes and clear gaps.
    const Texture& atlas = *font.atlas();
    int solid = 0;
    int clear = 0;
    // Corners 0 and 2 of the quad are diagonal, so their texture coordinates times the atlas size
    // bound the glyph's pixels.
    const int x0 = static_cast<int>(h.uvs[0].x * atlas.width());
    const int y0 = static_cast<int>(h.uvs[0].y * atlas.height());
    const int x1 = static_cast<int>(h.uvs[2].x * atlas.width());
    const int y1 = static_cast<int>(h.uvs[2].y * atlas.height());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t a = atlas.GetPixel(x, y).a;
            // Alpha from 20 to 200 counts as neither, which keeps partly covered edge pixels out
            // of both totals.
            solid += a > 200 ? 1 : 0;
            clear += a < 20 ? 1 : 0;
        }
    }
    EXPECT_GT(solid, 30);
    EXPECT_GT(clear, 30);
    EXPECT_GT(text->preferredWidth(), 60.0f);
}

}  // namespace
}  // namespace engine::ui
