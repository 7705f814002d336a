// The game's real scenes, end to end in an off-screen window: the menu, its start button, the loading
// screen and the game scene, with a picture of each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/core/scenes/AsyncSceneLoader.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/GameManager.h"
#include "game/core/scenes/MenuPanelManager.h"
#include "game/weapons/ambient/PostEffectDrawingCrosshatch.h"
#include "tests/game/core/save/SaveStoreFixture.h"
#include "tests/support/OffscreenWindow.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;

// The engine of the game executable, with an off-screen window on the simulated clock, and the scenes.
class SceneFlow : public testing::Test {
protected:
    // The engine is built in the initialiser list because the calls below work on a running
    // engine.
    SceneFlow() : engine(test_support::Windowed()) {
        engine::Log::SetConsoleEnabled(false);
        // Saves go to a temporary folder, so a test neither reads nor changes a player's stored
        // values, and each one begins without any.
        engine::Preferences::Open(folder.path());
        test_support::AddWindow(engine, 960, 540);
        content::RegisterScenes();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Needs a manager in the loaded scene with a panel open, so tests call it after the menu has
    // had time to start.
    static std::string OpenPanel() {
        return engine::Object::FindObjectOfType<MenuPanelManager>()->GetCurrentPanel()->name();
    }

    static const engine::ui::GuiRecorder& Gui() { return engine::ui::UiModule::Instance().gui().recorder(); }

    // A mouse click in the middle of a UI element.
    static void Click(const std::string& path) {
        // Looked up by its path in the hierarchy. A missing element fails here with the path in
        // the message, and the assertion leaves just this helper, not the calling test.
        const Ref<GameObject> element = GameObject::Find(path);
        ASSERT_TRUE(element) << path;
        // The position comes from the laid-out rectangle, so the scene must have run some frames
        // before a click.
        const engine::Vector2 centre =
            element->GetComponent<engine::ui::RectTransform>()->screenRect().center();
        auto& events = engine::ui::EventSystem::Instance();
        // Press and release arrive at the same point with no frame between them, which makes a
        // click. Callers step the engine afterwards to let its effects show.
        events.PointerDown(engine::ui::EventSystem::kMousePointerId, centre);
        events.PointerUp(engine::ui::EventSystem::kMousePointerId, centre);
    }

    // The next frame as the player sees it, kept beside the test executable for a person to look at.
    void Screenshot(const std::string& name) {
        const std::filesystem::path path = std::filesystem::current_path() / ("scene-flow-" + name + ".png");
        // A picture left by an earlier run would satisfy the check below even if nothing were
        // written now.
        std::filesystem::remove(path);
        engine::render::ScreenCapture::CaptureScreenshot(path.string());
        // The capture is only asked for above; the file appears when this frame has been drawn.
        engine.Step();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }

    // Declared before the engine, so it is destroyed after it and the preferences still have their
    // folder while the engine shuts down.
    TempFolder folder;
    engine::Engine engine;
};

TEST_F(SceneFlow, AClickOnStartLoadsTheGameBehindTheProgressBar) {
    // Marks the game as started before; without it the Start button would offer the training
    // instead of loading.
    BaseProfile::StoreValue(true, "NotFirstStarting");
    engine::SceneManager::LoadScene("Menu");
    engine.RunFor(0.5f);
    ASSERT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(OpenPanel(), "MainPanel");
    Screenshot("menu");

    Click("Canvas/MainPanel/Start");
    // One frame is enough to see the loading panel, while the load itself has not begun.
    engine.Step();
    EXPECT_EQ(OpenPanel(), "LoadingPanel");
    EXPECT_FALSE(GameObject::Find("Canvas/Background"));

    // The start's delay and the loader's own wait, then the load in the background.
    const Ref<AsyncSceneLoader> loader = engine::Object::FindObjectOfType<AsyncSceneLoader>();
    // Held in a reference because its fields are read over the following frames.
    ASSERT_TRUE(loader);
    engine.RunFor(0.7f);
    EXPECT_TRUE(loader->loading);
    // Three texture draws are recorded while the loader is at work, and none once the game scene
    // has taken over.
    EXPECT_EQ(Gui().CallsOfKind(engine::ui::GuiCallKind::Texture).size(), 3u);
    // Steps until the first progress shows, for at most 20 frames, so that a load that never moves
    // fails the check below instead of hanging the test.
    for (int frame = 0; frame < 20 && loader->progress == 0.0f; ++frame)
        engine.Step();
    // Progress has to be seen while the menu is still active, otherwise the bar would never be
    // visible to the player.
    ASSERT_EQ(ActiveScene(), "Menu");
    EXPECT_GT(loader->progress, 0.0f);
    Screenshot("loading");

    // Time for the load to finish and the scenes to change over.
    engine.RunFor(0.5f);
    ASSERT_EQ(ActiveScene(), "Game");
    EXPECT_NE(Game::Managers::GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameObject::Find("Ground"));
    EXPECT_TRUE(Gui().CallsOfKind(engine::ui::GuiCallKind::Texture).empty());
    Screenshot("game");
}

TEST_F(SceneFlow, AFirstStartIsOfferedTheTrainingWhichLeadsToTheTrainingRoom) {
    // Nothing is stored beforehand, so this counts as a first start and the click leads to the
    // training offer.
    engine::SceneManager::LoadScene("Menu");
    engine.RunFor(0.5f);
    Click("Canvas/MainPanel/Start");
    engine.Step();
    ASSERT_EQ(OpenPanel(), "TrainingPanel");
    engine.RunFor(0.3f);
    Screenshot("training-offer");

    Click("Canvas/TrainingPanel/Training");
    // Long enough for the waits before the load as well as the load itself.
    engine.RunFor(2.0f);
    EXPECT_EQ(ActiveScene(), "TrainingRoom");
    // The default is false, so a true result must come from a stored value: taking the training
    // marks the first start as done.
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("NotFirstStarting", false));

    // The room is drawn as a pen sketch: dark strokes, the denser the dimmer, where it has none of its own.
    const Ref<Game::PostEffect::PostEffectDrawingCrosshatch> hatch =
        engine::Object::FindObjectOfType<Game::PostEffect::PostEffectDrawingCrosshatch>();
    ASSERT_TRUE(hatch);
    EXPECT_TRUE(hatch->isActiveAndEnabled());
    // The effect has to sit on the same object as a camera.
    EXPECT_TRUE(hatch->GetComponent<engine::render::Camera>());
    Screenshot("training-room");
    engine.Step();
    // Taken with the effect on. The same view is captured again after switching it off, so the two
    // images differ by the effect.
    const auto sketched = engine::render::ScreenCapture::CaptureScreenshotAsTexture();
    hatch->SetEnabled(false);
    // The disabled effect shows in the picture only after another frame is drawn.
    engine.Step();
    const auto plain = engine::render::ScreenCapture::CaptureScreenshotAsTexture();
    // Counts nearly black pixels, with all three channels below 40: (39, 39, 39) counts, (40, 0,
    // 0) does not.
    const auto ink = [](const engine::render::Texture2D& image) {
        int count = 0;
        for (const engine::Color32& c : image.GetPixels32())
            count += c.r < 40 && c.g < 40 && c.b < 40 ? 1 : 0;
        return count;
    };
    const int pixels = sketched->width() * sketched->height();
    // More than a tenth must be dark. At the window's 960 by 540 that is over 51,840 of 518,400
    // pixels.
    EXPECT_GT(ink(*sketched), pixels / 10);
    // Without the effect not one pixel is that dark, so the strokes cannot come from the scene's
    // own colours.
    EXPECT_EQ(ink(*plain), 0);
}

TEST_F(SceneFlow, SettingsToggleOpenAndShutAndHoldTheResetButtons) {
    // Keeps this run a later start, as in the first test, though the settings are reached without
    // pressing Start.
    BaseProfile::StoreValue(true, "NotFirstStarting");
    engine::SceneManager::LoadScene("Menu");
    engine.RunFor(0.5f);
    Click("Canvas/MainPanel/Settings");
    engine.RunFor(0.3f);
    ASSERT_EQ(OpenPanel(), "SettingsPanel");
    // Shown by the toggle, so with "Open" false: at full size all the same.
    EXPECT_EQ(GameObject::Find("Canvas/SettingsPanel")->transform().localScale().x, 1.0f);
    Screenshot("settings");

    Click("Canvas/SettingsPanel/Hard reset");
    engine.Step();
    // The reset leaves a mark behind, which shows that the click reached the button.
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("HardReset", false));

    // Shuts the settings and brings back the main panel, which must also be at full size.
    Click("Canvas/SettingsPanel/Back");
    engine.RunFor(0.3f);
    EXPECT_EQ(OpenPanel(), "MainPanel");
    EXPECT_EQ(GameObject::Find("Canvas/MainPanel")->transform().localScale().x, 1.0f);
}

TEST_F(SceneFlow, EverySceneIsRegisteredByItsNameAndTheShopRoomLoadsOnTop) {
    // Each name is checked on its own, so a failure tells which scene was not registered.
    for (const char* name : {"Menu", "Game", "PerformanceDetecting", "TrainingRoom", "ShopRoom"}) {
        EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
    }
    engine::SceneManager::LoadScene("Game");
    engine.Step();
    // An additive load keeps the game scene loaded and active, which gives two scenes at once.
    engine::SceneManager::LoadScene("ShopRoom", engine::LoadSceneMode::Additive);
    engine.Step();
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
}

}  // namespace
}  // namespace game_test
