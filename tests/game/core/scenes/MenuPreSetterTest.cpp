/*
 * Checks which panel the menu opens with after a scene load, depending on the menu state left in
 * MApplication. The fixture fills the menu scene with a manager, a presetter and two panels, and
 * the tests load that scene again and read the current panel. A Levels state is used up by one
 * load and falls back to None.
 */
#include "game/core/scenes/MenuPreSetter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/scenes/AsyncSceneLoader.h"
#include "game/core/scenes/LoadSceneController.h"
#include "game/core/scenes/MApplication.h"
#include "tests/game/core/scenes/MenuFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;

// The menu holds a presetter and a panel manager with a first panel and a level list.
class MenuPreSetter : public MenuFixture {
protected:
    MenuPreSetter() {
        // Stored, not run, here: the base fixture has already loaded an empty menu, and the
        // scene's builder calls this on each later load of it. New objects are thus made each
        // time.
        menuContent = [this] {
            const Ref<GameObject> object = GameObject::Create("Menu");
            const Ref<::MenuPanelManager> manager = object->AddComponent<::MenuPanelManager>();
            manager->FirstOpen = MakePanel("Main");
            const Ref<::MenuPreSetter> presetter = object->AddComponent<::MenuPreSetter>();
            presetter->MenuPanelManager = manager;
            presetter->LevelsPanel = MakePanel("Levels");
        };
    }

    void LoadMenu() {
        engine::SceneManager::LoadScene("Menu");
        // The frames let the load finish and the new components start before a panel is read.
        engine.RunFrames(2);
    }

    // Looks up the manager made by the loaded scene. The fixture's own `panels` is given no first
    // panel in these tests.
    static std::string OpenPanel() {
        return engine::Object::FindObjectOfType<::MenuPanelManager>()->GetCurrentPanel()->name();
    }
};

TEST_F(MenuPreSetter, TheLevelsStateOpensTheLevelListFirstOnce) {
    MApplication::SetMenuState(Constants::MenuState::Levels);
    LoadMenu();
    EXPECT_EQ(OpenPanel(), "Levels");
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);

    // The state was cleared by the first load, so the second one falls back to the first panel.
    LoadMenu();
    EXPECT_EQ(OpenPanel(), "Main");
}

TEST_F(MenuPreSetter, TheMenuRunsAtNormalSpeed) {
    // A stopped clock carried over from elsewhere must not freeze the menu, so loading it puts the
    // scale back to 1.
    engine::Time::SetTimeScale(0.0f);
    LoadMenu();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The way back from a level: a controller that asks for the level list, with or without a loader.
TEST_F(MenuPreSetter, OnlyADirectLoadBringsTheMenuBackAtItsLevelList) {
    struct Case {
        bool withLoader;
        const char* firstPanel;
    };
    // Both passes ask for the level list. The direct load opens "Levels"; with a loader the menu
    // opens "Main", and the state reads None after either.
    for (const Case& c : {Case{false, "Levels"}, Case{true, "Main"}}) {
        SCOPED_TRACE(c.withLoader ? "with a loader" : "direct");
        // Leaving the menu first makes the later check of the active scene prove that the
        // controller loaded it.
        engine::SceneManager::LoadScene("Game");
        engine.Step();
        const Ref<GameObject> object = GameObject::Create("Back");
        const Ref<::LoadSceneController> controller = object->AddComponent<::LoadSceneController>();
        controller->SceneToLoad = Constants::Scenes::Menu;
        controller->MenuState = Constants::MenuState::Levels;
        if (c.withLoader)
            controller->Loader = object->AddComponent<::AsyncSceneLoader>();
        controller->Load();
        engine.RunFor(1.0f);
        ASSERT_EQ(ActiveScene(), "Menu");
        EXPECT_EQ(OpenPanel(), c.firstPanel);
        EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);
    }
}

}  // namespace
}  // namespace game_test
