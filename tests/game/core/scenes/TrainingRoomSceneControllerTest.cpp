/*
 * Checks a component that redirects a scene controller on a first start. Its Load stores the marks
 * and points the controller at the training room but loads nothing itself; on a later start it
 * leaves the target as it was.
 */
#include "game/core/scenes/TrainingRoomSceneController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/LoadSceneController.h"
#include "tests/game/core/scenes/SceneFlowFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;

class TrainingRoomSceneController : public SceneFlowFixture {
protected:
    TrainingRoomSceneController() {
        // Both components go on one object, and the redirection is not handed the controller.
        const Ref<GameObject> object = GameObject::Create("Play");
        controller = object->AddComponent<::LoadSceneController>();
        controller->SceneToLoad = Constants::Scenes::Game;
        redirection = object->AddComponent<::TrainingRoomSceneController>();
    }

    Ref<::LoadSceneController> controller;
    Ref<::TrainingRoomSceneController> redirection;
};

TEST_F(TrainingRoomSceneController, AFirstStartIsMarkedAndRetargetedToTheTrainingRoomWithoutLoading) {
    redirection->Load();
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("NotFirstStarting", false));
    // The default is false, so the mark must have been stored by the call.
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("HardReset", false));
    EXPECT_EQ(controller->SceneToLoad, Constants::Scenes::TrainingRoom);
    // Gives a delayed load time to happen, so that staying in the menu means none was asked for.
    engine.RunFor(1.0f);
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(TrainingRoomSceneController, ALaterStartChangesNothing) {
    BaseProfile::StoreValue(true, "NotFirstStarting");
    redirection->Load();
    EXPECT_EQ(controller->SceneToLoad, Constants::Scenes::Game);
    EXPECT_FALSE(Has("HardReset"));
}

}  // namespace
}  // namespace game_test
