// The game's real scenes, end to end: the menu, its start button, the loading screen and the game scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/core/AsyncSceneLoader.h"
#include "game/core/BaseProfile.h"
#include "game/core/GameManager.h"
#include "game/core/MenuPanelManager.h"
#include "tests/game/core/SaveStoreFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;

// Registers the real scenes but loads none, so each test first stores what it needs and then loads
// its own starting scene. The store is a fresh folder for each test, which makes every test begin
// as a first start.
class SceneFlow : public SaveStoreFixture {
protected:
    SceneFlow() {
        engine::Log::SetConsoleEnabled(false);
        content::RegisterScenes();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Needs a loaded scene with a MenuPanelManager and an open panel, since neither lookup is
    // checked before use.
    static std::string OpenPanel() {
        return engine::Object::FindObjectOfType<MenuPanelManager>()->GetCurrentPanel()->name();
    }

    // A mouse click in the middle of a UI element.
    static void Click(const std::string& path) {
        const Ref<GameObject> element = GameObject::Find(path);
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its next
        // check.
        ASSERT_TRUE(element) << path;
        const engine::Vector2 centre =
            element->GetComponent<engine::ui::RectTransform>()->screenRect().center();
        auto& events = engine::ui::EventSystem::Instance();
        // Press and release use the same pointer and the same point, so the pair counts as a click
        // and not as a drag.
        events.PointerDown(engine::ui::EventSystem::kMousePointerId, centre);
        events.PointerUp(engine::ui::EventSystem::kMousePointerId, centre);
    }

    // What the player sees now, kept beside the test executable for a person to look at.
    static void Screenshot(const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
        // The system's GL stack keeps a few allocations of its own for the life of the process.
        const __lsan::ScopedDisabler glAllocations;
#endif
        const std::string path = (std::filesystem::current_path() / ("scene-flow-" + name + ".png")).string();
        EXPECT_TRUE(engine::render::ScreenCapture::WriteScreenshot(path)) << path;
    }
};

TEST_F(SceneFlow, AClickOnStartLoadsTheGameBehindTheProgressBar) {
    // With this flag stored, Start goes straight to the loading panel; without it the training is
    // offered first, as the next test shows.
    BaseProfile::StoreValue(true, "NotFirstStarting");
    engine::SceneManager::LoadScene("Menu");
    engine.RunFrames(3);
    ASSERT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(OpenPanel(), "MainPanel");
    Screenshot("menu");

    Click("Canvas/MainPanel/Start");
    engine.Step();
    EXPECT_EQ(OpenPanel(), "LoadingPanel");
    EXPECT_FALSE(GameObject::Find("Canvas/Background"));

    // The start's delay and the loader's own wait, then the load in the background.
    const Ref<AsyncSceneLoader> loader = engine::Object::FindObjectOfType<AsyncSceneLoader>();
    ASSERT_TRUE(loader);
    engine.RunFor(0.7f);
    EXPECT_TRUE(loader->loading);
    // The frame limit turns a load that never reports progress into a failed check below instead
    // of an endless loop.
    for (int frame = 0; frame < 20 && loader->progress == 0.0f; ++frame)
        engine.Step();
    ASSERT_EQ(ActiveScene(), "Menu");
    EXPECT_GT(loader->progress, 0.0f);
    // This is a reference to the live recorder, so the same name shows three textures here and
    // none after the game scene's frame further down.
    const auto& drawn = engine::ui::UiModule::Instance().gui().recorder();
    EXPECT_EQ(drawn.CallsOfKind(engine::ui::GuiCallKind::Texture).size(), 3u);
    Screenshot("loading");

    engine.RunFor(0.5f);
    ASSERT_EQ(ActiveScene(), "Game");
    EXPECT_NE(Game::Managers::GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameObject::Find("Ground"));
    engine.Step();
    EXPECT_TRUE(drawn.CallsOfKind(engine::ui::GuiCallKind::Texture).empty());
    Screenshot("game");
}

// Nothing is stored beforehand, so "NotFirstStarting" is absent and the click on Start opens the
// training panel.
TEST_F(SceneFlow, AFirstStartIsOfferedTheTrainingWhichLeadsToTheTrainingRoom) {
    engine::SceneManager::LoadScene("Menu");
    engine.RunFrames(3);
    Click("Canvas/MainPanel/Start");
    engine.Step();
    ASSERT_EQ(OpenPanel(), "TrainingPanel");

    Click("Canvas/TrainingPanel/Training");
    engine.RunFor(2.0f);
    EXPECT_EQ(ActiveScene(), "TrainingRoom");
    // The fallback is false, so a true result can only come from a value stored on the way to the
    // training room.
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("NotFirstStarting", false));
}

TEST_F(SceneFlow, EverySceneIsRegisteredByItsNameAndTheShopRoomLoadsOnTop) {
    for (const char* name : {"Menu", "Game", "PerformanceDetecting", "TrainingRoom", "ShopRoom"}) {
        EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
    }
    engine::SceneManager::LoadScene("Game");
    engine.Step();
    // An additive load keeps Game loaded and active, so the count becomes two while the active
    // scene's name stays the same.
    engine::SceneManager::LoadScene("ShopRoom", engine::LoadSceneMode::Additive);
    engine.Step();
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
}

}  // namespace
}  // namespace game_test
