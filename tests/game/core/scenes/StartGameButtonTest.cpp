/*
 * Follows a click on the start button down its two paths. The fixture wires a button to a panel
 * manager, a scene controller and a background, and the stored "NotFirstStarting" value decides
 * the path. A first start opens the training panel and leaves data and scene alone; a later one
 * clears the per-game data and loads the game.
 */
#include "game/core/scenes/StartGameButton.h"

#include <gtest/gtest.h>

#include <string_view>

#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/LoadSceneController.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "tests/game/core/scenes/MenuFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::anim::Animator;

// A per-game entry: the soft reset clears it.
constexpr std::string_view kLoadout = Game::Shop::PlayerStoreProfile::loadoutSavingKey;

class StartGameButton : public MenuFixture {
protected:
    StartGameButton() {
        // All references are filled in before the step below, in which the components start.
        panels->FirstOpen = main;
        const Ref<GameObject> object = GameObject::Create("Start");
        button = object->AddComponent<::StartGameButton>();
        button->Background = background;
        button->LoadSceneController = object->AddComponent<::LoadSceneController>();
        button->LoadSceneController->SceneToLoad = Constants::Scenes::Game;
        button->MenuPanelManager = panels;
        button->LoadingPanelAnimator = loading;
        button->TrainingPanelAnimator = training;
        engine.Step();
    }

    Ref<Animator> main = MakePanel("Main");
    Ref<Animator> loading = MakePanel("Loading");
    Ref<Animator> training = MakePanel("Training");
    Ref<GameObject> background = GameObject::Create("Background");
    Ref<::StartGameButton> button;
};

TEST_F(StartGameButton, AFirstStartIsOfferedTheTrainingAndNeitherResetsNorLoads) {
    // The loadout serves as a probe, since its absence afterwards would show that a reset had run.
    BaseProfile::StoreValue(7, kLoadout);
    button->OnClick();
    EXPECT_EQ(panels->GetCurrentPanel(), training);
    EXPECT_TRUE(background->activeSelf());
    EXPECT_TRUE(Has("NotFirstStarting"));
    // The default is the opposite value, so false proves that it was stored, not just missing.
    EXPECT_FALSE(BaseProfile::ResolveValue<bool>("NotFirstStarting", true));
    EXPECT_TRUE(Has(kLoadout));
    // A delayed load would have happened within this second.
    engine.RunFor(1.0f);
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(StartGameButton, ALaterStartResetsThePerGameDataShowsTheLoadingPanelAndLoadsTheGame) {
    BaseProfile::StoreValue(true, "NotFirstStarting");
    BaseProfile::StoreValue(7, kLoadout);
    button->OnClick();
    EXPECT_FALSE(Has(kLoadout));
    EXPECT_EQ(panels->GetCurrentPanel(), loading);
    EXPECT_FALSE(background->activeSelf());
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("NotFirstStarting", false));
    // The load is not immediate, so it gets time before the scene is checked.
    engine.RunFor(1.0f);
    EXPECT_EQ(ActiveScene(), "Game");
}

}  // namespace
}  // namespace game_test
