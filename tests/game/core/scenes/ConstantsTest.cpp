/*
 * Pins the number and name of each scene listed, and the way back from name to scene.
 */
#include "game/core/scenes/Constants.h"

#include <gtest/gtest.h>

namespace {

TEST(Constants, EachSceneIsNamedAfterItsValueAndBack) {
    struct Case {
        Constants::Scenes scene;
        int32_t value;
        const char* name;
    };
    const Case cases[] = {
        {Constants::Scenes::Menu, 0, "Menu"},
        {Constants::Scenes::Game, 1, "Game"},
        {Constants::Scenes::PerformanceDetecting, 2, "PerformanceDetecting"},
        {Constants::Scenes::TrainingRoom, 3, "TrainingRoom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.scene), c.value);
        EXPECT_EQ(Constants::NameOf(c.scene), c.name);
        EXPECT_EQ(Constants::ScenesFromName(c.name), c.scene);
    }
    // Four is one past the last scene listed. A value without a name gives an empty string, and an
    // unknown name gives no scene instead of a default one.
    EXPECT_EQ(Constants::NameOf(static_cast<Constants::Scenes>(4)), "");
    EXPECT_EQ(Constants::ScenesFromName("ShopRoom"), std::nullopt);
    EXPECT_EQ(static_cast<int32_t>(Constants::MenuState::Levels), 1);
}

}  // namespace
