/*
 * Steps the engine by hand to check the loader's timing: its wait, its progress, its spinner and
 * what becomes of it at the scene change.
 */
#include "game/core/AsyncSceneLoader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tests/game/core/SceneFlowFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Loader = ::AsyncSceneLoader;

// In this namespace the fixture's name hides the component's, hence the Loader alias.
class AsyncSceneLoader : public SceneFlowFixture {
protected:
    Ref<Loader> MakeLoader() { return GameObject::Create("Loader")->AddComponent<Loader>(); }
};

TEST_F(AsyncSceneLoader, WaitsHalfASecondThenLoadsInTheBackgroundAndEndsWithItsScene) {
    const Ref<Loader> loader = MakeLoader();
    loader->LoadScene("Game");
    EXPECT_TRUE(loader->loading);
    engine.RunFor(0.49f);
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(loader->progress, 0.0f);

    std::vector<float> seen;
    while (loader && ActiveScene() == "Menu") {
        engine.Step();
        // The step that swaps scenes destroys the loader along with Menu, so the reference is
        // tested again before the read.
        if (loader)
            seen.push_back(loader->progress);
    }
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(loader);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LT(seen.front(), seen.back());
    EXPECT_LE(seen.back(), 0.9f);
}

TEST_F(AsyncSceneLoader, TheSpinnerTurnsFiveDegreesBackEveryTenthOfASecondAfterHalfASecond) {
    const Ref<Loader> loader = MakeLoader();
    // Keeps the loader alive through the scene change, so its fields can still be read afterwards.
    engine::Object::DontDestroyOnLoad(Ref<engine::Object>(loader->gameObject()));
    loader->LoadScene("Game");
    engine.RunFor(0.45f);
    EXPECT_EQ(loader->angle, 0.0f);
    engine.RunFor(0.1f);
    EXPECT_EQ(loader->angle, -5.0f);
    // Turns fall at 0.5, 0.6, 0.7 and 0.8 s, so at 0.85 s the angle is 4 * -5 = -20.
    engine.RunFor(0.3f);
    EXPECT_EQ(loader->angle, -20.0f);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(loader->loading);
}

}  // namespace
}  // namespace game_test
