/*
 * Tests the loading screen component in simulated time: when it starts the load, how its progress
 * and spinner angle move, and what it draws. Timing tests call LoadScene and step the engine from
 * the Menu scene. Drawing tests set the public fields by hand, run one frame and read the recorded
 * GUI calls, so no load disturbs the values.
 */
#include "game/core/scenes/AsyncSceneLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiModule.h"
#include "tests/game/core/scenes/SceneFlowFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::Vector2;
using engine::ui::GuiCall;
using engine::ui::GuiCallKind;
using engine::ui::Sprite;
using engine::ui::Texture;
using Loader = ::AsyncSceneLoader;

// Hides the global class of the same name within this namespace, so the component is reached
// through the Loader alias.
class AsyncSceneLoader : public SceneFlowFixture {
protected:
    // The object belongs to the active scene and is destroyed along with it unless a test marks it
    // to be kept.
    Ref<Loader> MakeLoader() { return GameObject::Create("Loader")->AddComponent<Loader>(); }

    // What the last frame's GUI pass drew of that kind, in order.
    static std::vector<GuiCall> Drawn(GuiCallKind kind) {
        return engine::ui::UiModule::Instance().gui().recorder().CallsOfKind(kind);
    }

    static void ExpectRect(const Rect& actual, const Rect& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.width, expected.width, 1e-3f);
        EXPECT_NEAR(actual.height, expected.height, 1e-3f);
    }
};

TEST_F(AsyncSceneLoader, WaitsHalfASecondThenLoadsInTheBackgroundAndEndsWithItsScene) {
    const Ref<Loader> loader = MakeLoader();
    loader->LoadScene("Game");
    EXPECT_TRUE(loader->loading);
    // Just short of the half second, so neither the scene nor the progress may have changed yet.
    engine.RunFor(0.49f);
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(loader->progress, 0.0f);

    std::vector<float> seen;
    while (loader && ActiveScene() == "Menu") {
        engine.Step();
        // The step may have switched scenes and destroyed the loader, so the reference is tested
        // again before it is read.
        if (loader)
            seen.push_back(loader->progress);
    }
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(loader);
    // Two samples are needed for the first and last to show that progress rose.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LT(seen.front(), seen.back());
    EXPECT_LE(seen.back(), 0.9f);
}

TEST_F(AsyncSceneLoader, TheSpinnerTurnsFiveDegreesBackEveryTenthOfASecondAfterHalfASecond) {
    const Ref<Loader> loader = MakeLoader();
    // Keeps the loader alive past the scene change, so that its angle and loading flag can still
    // be read afterwards.
    engine::Object::DontDestroyOnLoad(Ref<engine::Object>(loader->gameObject()));
    loader->LoadScene("Game");
    engine.RunFor(0.45f);
    EXPECT_EQ(loader->angle, 0.0f);
    engine.RunFor(0.1f);
    EXPECT_EQ(loader->angle, -5.0f);
    // This reaches 0.85 s in all: turns at about 0.5, 0.6, 0.7 and 0.8 s make four, and 4 x -5 =
    // -20 degrees.
    engine.RunFor(0.3f);
    EXPECT_EQ(loader->angle, -20.0f);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(loader->loading);
}

struct Layout {
    int width, height;
    // The back bar, the bar at progress 0.5, and the spinner's square.
    Rect back, bar, spinner;
};

TEST_F(AsyncSceneLoader, DrawsTheBarAndTheTurnedSpinnerAtTheirPlacesOnTheScreen) {
    // The bars start at a tenth of the width and 0.8 of the height; at 1920 x 1080 that is 192 and
    // 864. The spinner is a tenth of the width, cut to whole pixels: 1366 gives 136, centred at
    // 683, so its left edge is 683 - 68 = 615.
    const Layout layouts[] = {
        {1920, 1080, {192, 864, 1536, 54}, {192, 864, 768, 54}, {864, 180, 192, 192}},
        // Odd sizes show the spinner's whole-pixel layout.
        {1366,
         767,
         {136.6f, 613.6f, 1092.8f, 38.35f},
         {136.6f, 613.6f, 546.4f, 38.35f},
         {615, 127, 136, 136}},
    };
    const Ref<Loader> loader = MakeLoader();
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.width);
        engine::Screen::SetSize(layout.width, layout.height);
        // Set directly instead of through LoadScene, so no load starts and the progress and angle
        // stay as given.
        loader->loading = true;
        loader->back = std::make_shared<Texture>(4, 4);
        loader->bar = std::make_shared<Texture>(4, 4);
        loader->spinner = std::make_shared<Texture>(4, 4);
        loader->progress = 0.5f;
        loader->angle = -15.0f;
        engine.Step();

        const auto textures = Drawn(GuiCallKind::Texture);
        // Must stop the test on a mismatch, since the calls are indexed below in drawing order:
        // back, bar, spinner.
        ASSERT_EQ(textures.size(), 3u);
        ExpectRect(textures[0].rect, layout.back);
        EXPECT_EQ(textures[0].texture, loader->back);
        ExpectRect(textures[1].rect, layout.bar);
        // The full bar is 0.8 of the width, and half progress leaves 0.4.
        EXPECT_FLOAT_EQ(textures[1].rect.width, 0.4f * static_cast<float>(layout.width));
        EXPECT_EQ(textures[1].texture, loader->bar);
        ExpectRect(textures[2].rect, layout.spinner);
        EXPECT_EQ(textures[2].texture, loader->spinner);
        // Turned 15 degrees anticlockwise about the square's centre.
        EXPECT_NEAR(textures[2].matrix.rotation(), 345.0f, 1e-3f);
        // A turn about any other point could give the same angle but would move the centre.
        const Vector2 centre = layout.spinner.center();
        EXPECT_NEAR(textures[2].matrix.Apply(centre).x, centre.x, 1e-3f);
        EXPECT_NEAR(textures[2].matrix.Apply(centre).y, centre.y, 1e-3f);
        // The turn is confined to the spinner and must not tilt the back bar.
        EXPECT_TRUE(textures[0].matrix.IsIdentity());
    }
}

TEST_F(AsyncSceneLoader, DrawsNothingWhileNotLoading) {
    const Ref<Loader> loader = MakeLoader();
    // With a picture to draw, an empty result comes from the loading flag being off.
    loader->bar = std::make_shared<Texture>(4, 4);
    engine.Step();
    EXPECT_TRUE(Drawn(GuiCallKind::Texture).empty());
}

TEST_F(AsyncSceneLoader, ALoadMakesPicturesOfTheSpritesRegions) {
    const auto atlas = std::make_shared<Texture>(64, 32);
    // The spinner's region starts at x = 32, so this pixel must turn up at (40 - 32, 10) = (8, 10)
    // in its picture.
    atlas->SetPixel(40, 10, engine::Color32(255, 0, 0, 255));
    const Ref<Loader> loader = MakeLoader();
    loader->Spinner = std::make_shared<Sprite>("Spinner", atlas, Rect(32, 0, 32, 32));
    loader->Back = std::make_shared<Sprite>("Back", atlas, Rect(0, 0, 32, 8));
    loader->Bar = std::make_shared<Sprite>("Bar", atlas, Rect(0, 8, 32, 8));
    loader->LoadScene("Game");
    // No frame has run yet: the pictures exist as soon as LoadScene returns.
    ASSERT_TRUE(loader->spinner && loader->back && loader->bar);
    EXPECT_EQ(loader->spinner->width(), 32);
    EXPECT_EQ(loader->back->height(), 8);
    EXPECT_EQ(loader->spinner->GetPixel(8, 10), engine::Color32(255, 0, 0, 255));
    EXPECT_NE(loader->spinner, atlas);
}

}  // namespace
}  // namespace game_test
