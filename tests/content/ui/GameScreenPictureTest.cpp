// What a player sees of the game screen's displays: the minimap's corner, drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/scenes/Scenes.h"
#include "content/ui/GameScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "game/ui/log/InGameLogManager.h"
#include "game/weapons/ambient/UnderwaterEffect.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/TempFolder.h"

namespace content::ui {
namespace {

using namespace engine;

// The minimap's square is worked out below as fractions of this size, so a change here moves the
// pixels that are counted.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Strong blue with little red and moderate green; the bounds are loose enough to take in shaded
// water, and strict, so a blue of exactly 150 does not count.
bool IsWater(Color32 c) {
    return c.b > 150 && c.r < 80 && c.g < 130;
}

TEST(GameScreen, TheMinimapShowsTheGroundNorthUpInItsCorner) {
    test_support::TempFolder folder{"screen"};
    Engine engine(test_support::Windowed());
    test_support::AddWindow(engine, kWidth, kHeight);
    Preferences::Open(folder.path());
    RegisterScenes();
    SceneManager::LoadScene("Game");
    engine.RunFrames(3);
    Game::GlobalComponent::InGameLogManager::Instance().RegisterNewMessage(
        Game::GlobalComponent::MessageType::QuestStart, "Test ground");
    engine.RunFor(1.0f);

    // The pool lies at (14, −4): east of the map's centre and a little south. Count its pixels in the
    // quarters of the map's corner.
    const auto expectPoolEastOfCentre = [](const render::Texture2D& image) {
        // For 640 by 360 this gives left 9, bottom 201 and size 115. The size comes from the width
        // for both sides, which keeps the region square; the east half starts at column 9 + 57 =
        // 66.
        const int left = static_cast<int>(0.015f * kWidth);
        const int bottom = static_cast<int>(0.56f * kHeight);
        const int size = static_cast<int>(0.18f * kWidth);
        int east = 0;
        int west = 0;
        for (int y = bottom; y < bottom + size; ++y) {
            for (int x = left; x < left + size; ++x) {
                if (IsWater(image.GetPixel32(x, y)))
                    ++(x >= left + size / 2 ? east : west);
            }
        }
        // A few pixels are enough in the east, but a single one in the west fails: a map turned
        // half round would put the pool there.
        EXPECT_GT(east, 4);
        EXPECT_EQ(west, 0);
    };
    const auto image = render::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    // Saved before the counts are checked, so the picture is there to look at when they fail.
    image->WritePNG((std::filesystem::path(testing::TempDir()) / "GameScreen.png").string());
    expectPoolEastOfCentre(*image);
    {
        SCOPED_TRACE("the main view under water: its close fog leaves the map as it was");
        const auto underwater = Game::GlobalComponent::UnderwaterEffect::Instance();
        ASSERT_NE(underwater, nullptr);
        underwater->SetDepth(1000.0f);
        engine.RunFrames(2);
        // Without this the second count could pass on a picture drawn with no underwater effect at
        // all.
        ASSERT_TRUE(underwater->EffectEnabled());
        const auto fogged = render::ScreenCapture::CaptureScreenshotAsTexture();
        ASSERT_TRUE(fogged);
        expectPoolEastOfCentre(*fogged);
    }
    Preferences::Close();
}

}  // namespace
}  // namespace content::ui
