/*
 * Builds an engine on an offscreen window with a UI canvas, draws frames with Step and reads them
 * back to compare pixel colours. Each test sets up its elements first, steps, and then captures,
 * because a capture shows only what a step has drawn. Frames come back either as a texture in
 * memory or as a PNG decoded again from the temp folder. Elements are placed in fractions of their
 * parent, and the texture helpers take fractions of the same screen with y running upward, while
 * the PNG checks use whole pixels with y running downward.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiModule.h"
#include "tests/support/OffscreenWindow.h"

namespace engine::ui {
namespace {

// The window is opened at this size and the helpers turn fractions into pixels with the same
// numbers, so both must change together. The pixel positions in the PNG checks, such as (600,
// 300), also need to stay inside it.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Draws a GUI box in the top-left corner and a white label beside it.
class GuiBoxDrawer final : public Behaviour {
    ENGINE_COMPONENT(GuiBoxDrawer)

public:
    // Two tests probe these places by number: (50, 50) lies inside the box, and the ink count
    // scans exactly the label's area, x 120 to 419 and y 0 to 79. Moving either rectangle means
    // changing those checks as well.
    void OnGui() override {
        Gui::Box(Rect(0, 0, 100, 100));
        Gui::Label(Rect(120, 0, 300, 80), "DEBUG", 48, Color::white());
    }
};

// A window on SDL's offscreen driver with the UI module in it.
class UiDrawingScene : public ::testing::Test {
protected:
    // The engine is ready before the body runs. The window comes next, then the UI module, and the
    // canvas last, since it is created inside a running UI.
    UiDrawingScene() : engine(test_support::Windowed()) {
        test_support::AddWindow(engine, kWidth, kHeight, "ui test");
        UiModule::Instance();
        canvas = DefaultControls::CreateCanvas();
    }

    // Elements are parented to transforms, so this hands out the canvas's transform as the parent
    // for top-level elements.
    Ref<Transform> Root() const { return MakeRef(canvas->transform()); }

    // Stretches an element over a part of its parent, in fractions of it.
    static void Place(RectTransform& rect, Vector2 min, Vector2 max) {
        // With the anchors spread apart, a size delta of zero makes the element exactly as large
        // as the anchored area, and a zero anchored position keeps it from being shifted. A range
        // of 0.1 to 0.9 across the 640 pixel screen thus covers x 64 to 576.
        rect.SetAnchorMin(min);
        rect.SetAnchorMax(max);
        rect.SetSizeDelta(Vector2::zero());
        rect.SetAnchoredPosition(Vector2::zero());
    }

    // Returns the image so that a test can go on to change its texture, fill type or colour before
    // the next step.
    Ref<Image> AddImage(const Ref<Transform>& parent, Vector2 min, Vector2 max, const Color& color) const {
        Ref<Image> image = DefaultControls::CreateImage(parent);
        Place(image->rectTransform(), min, max);
        image->SetColor(color);
        return image;
    }

    // Declared before the canvas reference, so it is built first and destroyed last; the reference
    // is gone before the engine goes down.
    Engine engine;
    Ref<Canvas> canvas;
};

// Compares red, green and blue separately and leaves alpha out. The tolerance is per channel, so a
// colour may be off by 24 in all three and still match, which absorbs rounding and slight
// blending.
bool Near(Color32 a, Color32 b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The product is cut down to a whole pixel: (0.02, 0.02) reads column 12 of 640 and row 7 of 360.
// Both fractions must stay below 1, since 1.0 would give column 640, one past the last.
Color32 At(const render::Texture2D& image, float x, float y) {
    return image.GetPixel32(static_cast<int>(x * kWidth), static_cast<int>(y * kHeight));
}

// The share of pixels near a colour inside a part of the image given in fractions of it.
float ShareNear(const render::Texture2D& image, Vector2 min, Vector2 max, Color32 color) {
    // Counts matching pixels and visited pixels side by side, so the result does not depend on the
    // size of the area.
    int near = 0;
    int all = 0;
    // One pixel is left out along each border, where an element's edge may be blended with what
    // lies behind it. For x from 0.38 to 0.62 the columns 244 to 394 are counted.
    for (int y = static_cast<int>(min.y * kHeight) + 1; y < static_cast<int>(max.y * kHeight) - 1; ++y) {
        for (int x = static_cast<int>(min.x * kWidth) + 1; x < static_cast<int>(max.x * kWidth) - 1; ++x) {
            near += Near(image.GetPixel32(x, y), color) ? 1 : 0;
            ++all;
        }
    }
    // An area too small to hold a pixel after the inset gives 0 instead of dividing by zero.
    return all > 0 ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
}

// Changes between bright and dark pixels along a row: every stroke of a legible glyph crosses twice.
int StrokeCrossings(const render::Texture2D& image, int y, int xMin, int xMax) {
    int crossings = 0;
    // The row is taken to begin dark, so a bright first pixel counts as a crossing. A bright run
    // that reaches xMax adds only its entry.
    bool bright = false;
    for (int x = xMin; x < xMax; ++x) {
        // Red alone decides brightness. That works for white text on the dark grey panel, whose
        // red is about 38, but would not separate white from a red background.
        const bool now = image.GetPixel32(x, y).r > 160;
        crossings += now != bright ? 1 : 0;
        bright = now;
    }
    return crossings;
}

TEST_F(UiDrawingScene, PanelWithTextSliderAndFilledImageDrawsOverTheScene) {
    Ref<GameObject> cameraObject = GameObject::Create("Camera");
    Ref<render::Camera> camera = cameraObject->AddComponent<render::Camera>();
    camera->clearFlags = render::CameraClearFlags::SolidColor;
    // Half blue becomes about 128 of 255, the colour expected where the panel does not reach.
    camera->backgroundColor = Color(0.0f, 0.0f, 0.5f, 1.0f);

    // A grey of 0.15 comes out as about 38 in each channel, dark enough for both the stroke count
    // and the search for white.
    const Ref<Image> panel = AddImage(Root(), {0.1f, 0.1f}, {0.9f, 0.9f}, Color(0.15f, 0.15f, 0.15f, 1.0f));
    const Ref<Transform> panelRoot = MakeRef(panel->transform());
    Ref<Text> text = DefaultControls::CreateText(panelRoot, "Title", "ROBOT CITY 42", 90);
    // On the screen this is x 0.1 + 0.8 * 0.05 = 0.14 up to 0.86, and y 0.1 + 0.8 * 0.6 = 0.58 up
    // to 0.86; the checks further down use these numbers.
    Place(text->rectTransform(), {0.05f, 0.6f}, {0.95f, 0.95f});
    text->alignment = TextAnchor::MiddleCenter;
    text->SetColor(Color::white());
    Ref<Slider> slider = DefaultControls::CreateSlider(panelRoot);
    Place(*slider->GetComponent<RectTransform>(), {0.1f, 0.4f}, {0.9f, 0.5f});
    // At 0.5 the filled part should end at the middle of the screen, so the two probes at x 0.3
    // and 0.7 fall clearly on either side of it.
    slider->SetValue(0.5f);
    // The square in the panel maps to x 0.38 to 0.62 and y 0.14 to 0.38 of the screen, clear of
    // the slider, which starts at y 0.42.
    Ref<Image> fill = AddImage(panelRoot, {0.35f, 0.05f}, {0.65f, 0.35f}, Color::red());
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->SetFillAmount(0.5f);

    engine.Step();
    const std::shared_ptr<render::Texture2D> image = render::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), kWidth);
    // None of the checks below read this file; they work on the texture in memory.
    image->WritePNG((std::filesystem::path(testing::TempDir()) / "UiOverlay_panel.png").string());

    // The scene shows around the panel; the panel covers it.
    EXPECT_TRUE(Near(At(*image, 0.02f, 0.02f), Color32(0, 0, 128, 255)));
    EXPECT_TRUE(Near(At(*image, 0.15f, 0.15f), Color32(38, 38, 38, 255)));

    // The title: the panel's top third, x 0.14..0.86 and y 0.58..0.86 of the screen.
    const int titleRow = static_cast<int>(0.72f * kHeight);
    // Twenty crossings are ten bright runs. The text has eleven glyphs besides its spaces, so a
    // blank or smeared title falls short while small differences in glyph shape do not matter.
    EXPECT_GE(StrokeCrossings(*image, titleRow, static_cast<int>(0.14f * kWidth), static_cast<int>(0.86f * kWidth)), 20);
    // The share of white is bounded on both sides: too little means that no text was drawn, and
    // half or more means that solid blocks were drawn instead of letters.
    const float ink = ShareNear(*image, {0.14f, 0.58f}, {0.86f, 0.86f}, Color32(255, 255, 255, 255));
    EXPECT_GT(ink, 0.01f);
    EXPECT_LT(ink, 0.5f);

    // The slider (x 0.18..0.82, y 0.42..0.5) is filled up to its middle.
    const Color32 sliderFill(77, 153, 255, 255);
    EXPECT_TRUE(Near(At(*image, 0.3f, 0.46f), sliderFill));
    EXPECT_FALSE(Near(At(*image, 0.7f, 0.46f), sliderFill));

    // Half a turn of the radial fill (x 0.38..0.62, y 0.14..0.38), from the bottom clockwise: the left half.
    const Color32 red(255, 0, 0, 255);
    // The share alone would also accept a right, top or bottom half, so the two probes on either
    // side of the centre at x 0.5 settle which half is filled.
    EXPECT_NEAR(ShareNear(*image, {0.38f, 0.14f}, {0.62f, 0.38f}, red), 0.5f, 0.06f);
    EXPECT_TRUE(Near(At(*image, 0.42f, 0.26f), red));
    EXPECT_FALSE(Near(At(*image, 0.58f, 0.26f), red));
}

// The same texture object is kept across two frames, so the second capture shows whether a change
// to its pixels reaches a picture that has already been drawn once.
TEST_F(UiDrawingScene, APictureShowsItsTexturesChangesOnceApplied) {
    auto texture = std::make_shared<Texture>(4, 4, Color32(255, 0, 0, 255));
    // The white tint leaves the texture's own colours as they are, so the pixel in the middle can
    // be compared with them directly.
    AddImage(Root(), {0.25f, 0.25f}, {0.75f, 0.75f}, Color::white())->texture = texture;
    engine.Step();
    auto image = render::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(At(*image, 0.5f, 0.5f), Color32(255, 0, 0, 255)));

    texture->Fill(Color32(0, 0, 255, 255));
    // Comes after the fill and before the step, so the new pixels are applied by the time the next
    // frame is drawn.
    texture->Apply();
    engine.Step();
    image = render::ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_TRUE(Near(At(*image, 0.5f, 0.5f), Color32(0, 0, 255, 255)));
}

TEST_F(UiDrawingScene, MasksClipWhatLiesBelowThemEvenWithoutACamera) {
    // The frame's own image is fully transparent, so what shows on the screen comes from the child
    // and from how the mask cuts it.
    const Ref<Image> frame = AddImage(Root(), {0.25f, 0.25f}, {0.75f, 0.75f}, Color(0, 0, 0, 0));
    frame->gameObject().AddComponent<RectMask2D>();
    // In the frame's fractions -1 to 2 is -0.25 to 1.25 of the screen, so without the mask this
    // child would cover the whole window in green.
    AddImage(MakeRef(frame->transform()), {-1.0f, -1.0f}, {2.0f, 2.0f}, Color::green());

    engine.Step();
    const std::shared_ptr<render::Texture2D> image = render::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(At(*image, 0.5f, 0.5f), Color32(0, 255, 0, 255)));
    // Outside the frame the window stays black, as there is no camera here to clear it to another
    // colour.
    EXPECT_TRUE(Near(At(*image, 0.1f, 0.1f), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(Near(At(*image, 0.9f, 0.5f), Color32(0, 0, 0, 255)));
}

// The red image fills the screen, so the box and the label are recognised by how they change red
// pixels.
TEST_F(UiDrawingScene, TheImmediateModeGuiDrawsOverTheUi) {
    AddImage(Root(), Vector2::zero(), Vector2::one(), Color::red());
    GameObject::Create("Debug panel")->AddComponent<GuiBoxDrawer>();
    const std::string path = (std::filesystem::path(testing::TempDir()) / "UiOverlay_gui.png").string();

    engine.Step();
    // The screenshot is asked for between two steps, and the file is read only after the second
    // one.
    render::ScreenCapture::CaptureScreenshot(path);
    engine.Step();

    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 makes the loader return four bytes per pixel whatever the file holds, while
    // channels receives the file's own count. The buffer comes from the C heap, hence std::free as
    // the deleter. A file that cannot be read gives null, which the assertion catches before any
    // pixel is used.
    const std::unique_ptr<unsigned char, decltype(&std::free)> pixels(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                                      &std::free);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(width, kWidth);
    // The PNG's rows run top down, like the GUI's coordinates.
    auto channel = [&](int x, int y, int c) { return static_cast<int>(pixels.get()[(y * width + x) * 4 + c]); };
    // The box darkens the red below it, while (300, 200) lies outside both the box and the label
    // and keeps the full red.
    EXPECT_LT(channel(50, 50, 0), 160);
    EXPECT_GT(channel(300, 200, 0), 230);
    // The label's glyphs come from the GUI's font atlas: white on the red UI.
    int ink = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 120; x < 420; ++x) {
            // Green tells the glyphs apart, since the red UI has none and white has the full
            // amount. More than 300 of the 24000 scanned pixels must be bright.
            ink += channel(x, y, 1) > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 300);
    EXPECT_EQ(channel(600, 300, 1), 0);
}

// Separates a kept frame from a fresh drawing: the scene is changed after the step, and the file
// must still show the state from before the change.
TEST_F(UiDrawingScene, TheLastFrameKeptIsWhatWasShownGuiIncludedNotTheSceneDrawnAgain) {
    const Ref<Image> backdrop = AddImage(Root(), Vector2::zero(), Vector2::one(), Color::red());
    const Ref<GameObject> panel = GameObject::Create("Debug panel");
    panel->AddComponent<GuiBoxDrawer>();
    // Switched on before the step, so that the frame drawn there is the one kept.
    render::RenderModule::Instance().SetKeepLastFrame(true);
    engine.Step();
    // Changed after the last frame was shown: a picture drawn now would show neither.
    backdrop->SetColor(Color::blue());
    panel->SetActive(false);
    const std::string path = (std::filesystem::path(testing::TempDir()) / "UiOverlay_last.png").string();
    // No step follows the call, unlike with a requested screenshot; the file is decoded right
    // after it returns true.
    ASSERT_TRUE(render::ScreenCapture::WriteLastFrame(path));

    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, decltype(&std::free)> pixels(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                                      &std::free);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(width, kWidth);
    auto channel = [&](int x, int y, int c) { return static_cast<int>(pixels.get()[(y * width + x) * 4 + c]); };
    EXPECT_GT(channel(300, 200, 0), 230) << "the red backdrop as shown";
    // A redrawn scene would have a blue backdrop here, so little blue together with much red means
    // the old frame.
    EXPECT_LT(channel(300, 200, 2), 60);
    // Belongs with the check for red above: once the backdrop is known to be the red one, a low
    // red value at this place comes from the box lying over it.
    EXPECT_LT(channel(50, 50, 0), 160) << "the GUI's box as shown";
}

}  // namespace
}  // namespace engine::ui
