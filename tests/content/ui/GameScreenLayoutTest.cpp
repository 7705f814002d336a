// Where the game screen's panels stand against each other, as a player sees them: the in-game log's lines
// come below the car radio's panel, not over its station's name.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/sound/RadioManager.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace content::ui {
namespace {

engine::Ref<engine::ui::RectTransform> Panel(const char* name) {
    const engine::Ref<engine::GameObject> object = engine::GameObject::Find(name);
    return object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

TEST(GameScreen, TheLogsLinesStartBelowTheCarRadiosPanel) {
    game_test::GameSceneRun run;
    // Hidden until the player sits in a car: found through its manager.
    const auto manager = engine::Object::FindObjectOfType<Game::GlobalComponent::RadioManager>();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->RadioPanel);
    const auto radio = manager->RadioPanel->GetComponent<engine::ui::RectTransform>();
    const auto log = Panel("InGameLog");
    ASSERT_TRUE(radio);
    ASSERT_TRUE(log);
    // Corners: bottom left, top left, top right, bottom right; y grows upwards.
    const float radioBottom = radio->GetWorldCorners()[0].y;
    const float logTop = log->GetWorldCorners()[1].y;
    EXPECT_LE(logTop, radioBottom);
}

}  // namespace
}  // namespace content::ui
