/*
 * Tests the delayed scene change on its two paths: a direct load, and one handed to an
 * AsyncSceneLoader when the controller has one. MakeController builds either kind, and the tests
 * then call Load or LoadTraining and run simulated time. The paths differ in how long they take,
 * whether they block the main thread and whether the menu state is passed on through MApplication.
 */
#include "game/core/scenes/LoadSceneController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/scenes/AsyncSceneLoader.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/MApplication.h"
#include "tests/game/core/scenes/SceneFlowFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Controller = ::LoadSceneController;

// The real time the main thread spent blocked: the part of it that no frame accounts for.
double BlockedTime() {
    // Only the change between two readings counts, so callers take one before the load and
    // subtract it.
    return engine::Time::realtimeSinceStartupAsDouble() - engine::Time::unscaledTime();
}

class LoadSceneController : public SceneFlowFixture {
protected:
    Ref<Controller> MakeController(Constants::Scenes scene, float delay, bool withLoader) {
        const Ref<GameObject> object = GameObject::Create("Start");
        const Ref<Controller> controller = object->AddComponent<Controller>();
        controller->SceneToLoad = scene;
        controller->Delay = delay;
        // Leaving Loader unset is what selects the direct path.
        if (withLoader)
            controller->Loader = object->AddComponent<AsyncSceneLoader>();
        return controller;
    }
};

TEST_F(LoadSceneController, LoadsTheNamedSceneOnceTheDelayHasPassedOnEitherPath) {
    struct Case {
        bool withLoader;
        // From the request to the new scene: the delay, plus the loader's own wait and its load's frames.
        float earliest;
        float latest;
    };
    // The loader adds its own half second of waiting to the 1.0 s delay, so its earliest time is
    // 1.5 s.
    for (const Case& c : {Case{false, 1.0f, 1.05f}, Case{true, 1.5f, 1.65f}}) {
        SCOPED_TRACE(c.withLoader ? "with a loader" : "direct");
        engine::SceneManager::LoadScene("Menu");
        engine.Step();
        MakeController(Constants::Scenes::Game, 1.0f, c.withLoader)->Load();
        // Stops 0.02 s short of the earliest time, then runs on to the latest: with the loader,
        // 1.48 s and then 0.17 s, which ends at 1.65 s.
        engine.RunFor(c.earliest - 0.02f);
        EXPECT_EQ(ActiveScene(), "Menu");
        engine.RunFor(c.latest - c.earliest + 0.02f);
        EXPECT_EQ(ActiveScene(), "Game");
    }
}

TEST_F(LoadSceneController, TheDirectLoadBlocksTheMainThreadForHalfASecondAndTheLoaderDoesNot) {
    for (const bool withLoader : {false, true}) {
        SCOPED_TRACE(withLoader ? "with a loader" : "direct");
        engine::SceneManager::LoadScene("Menu");
        // Lets the return to Menu finish first, so that its cost stays out of the measurement.
        engine.Step();
        const double before = BlockedTime();
        MakeController(Constants::Scenes::Game, 0.0f, withLoader)->Load();
        engine.RunFor(1.0f);
        ASSERT_EQ(ActiveScene(), "Game");
        EXPECT_NEAR(BlockedTime() - before, withLoader ? 0.0 : 0.5, 1e-4);
    }
}

TEST_F(LoadSceneController, TheDelayRunsOnScaledTime) {
    MakeController(Constants::Scenes::Game, 0.5f, false)->Load();
    // At scale zero the delay stands still, so two seconds of frames bring it no nearer its end.
    engine::Time::SetTimeScale(0.0f);
    engine.RunFor(2.0f);
    EXPECT_EQ(ActiveScene(), "Menu");
    engine::Time::SetTimeScale(1.0f);
    // The whole 0.5 s delay is still to run, with 0.05 s to spare for the load.
    engine.RunFor(0.55f);
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(LoadSceneController, OnlyTheDirectLoadHandsItsMenuStateOn) {
    struct Case {
        bool withLoader;
        Constants::MenuState state;
        Constants::MenuState handedOn;
    };
    const Case cases[] = {
        {false, Constants::MenuState::Levels, Constants::MenuState::Levels},
        {true, Constants::MenuState::Levels, Constants::MenuState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withLoader ? "with a loader" : "direct");
        // The state outlives each controller, so without this reset the Levels from the first case
        // would still be there in the second.
        MApplication::SetMenuState(Constants::MenuState::None);
        const Ref<Controller> controller = MakeController(Constants::Scenes::Menu, 0.0f, c.withLoader);
        controller->MenuState = c.state;
        controller->Load();
        engine.RunFor(1.0f);
        EXPECT_EQ(MApplication::MenuState(), c.handedOn);
    }
}

TEST_F(LoadSceneController, ADirectLoadWithoutAMenuStateKeepsTheOneSet) {
    // The controller's own MenuState is left at its default, which must not overwrite this value.
    MApplication::SetMenuState(Constants::MenuState::Levels);
    MakeController(Constants::Scenes::Menu, 0.0f, false)->Load();
    engine.RunFor(0.1f);
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::Levels);
}

TEST_F(LoadSceneController, LoadTrainingMarksTheFirstStartAsPastBeforeLoading) {
    MakeController(Constants::Scenes::TrainingRoom, 0.5f, false)->LoadTraining();
    // Read before any frame runs, while the delay is still pending, so LoadTraining itself must
    // have stored the mark. The fallback is false, so a missing value fails too.
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>("NotFirstStarting", false));
    engine.RunFor(0.6f);
    EXPECT_EQ(ActiveScene(), "TrainingRoom");
}

}  // namespace
}  // namespace game_test
