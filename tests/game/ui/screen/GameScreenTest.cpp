// The game scene's displays and value managers, headless, as the player set-up will find them.

#include "content/ui/GameScreen.h"

#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/modes/events/GameEventManager.h"
#include "game/progression/stats/CharacterStat.h"
#include "game/progression/stats/LevelManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/ui/minimap/MarkForMiniMap.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Game::Character::Stats::StatBar;

class GameScreen : public game_test::SoundFixture {
protected:
    GameScreen() {
        // The scenes have to be registered first, because the load below asks for one by name. The
        // frames after it let the scene's components start before a test looks for them.
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(3);
    }
};

TEST_F(GameScreen, TheBarsShowTheirStatsAndBlinkOnChanges) {
    // The path follows the names in the scene's object tree, so renaming or moving one of these
    // objects breaks the lookup.
    const Ref<GameObject> health = GameObject::Find("UI/Canvas/Game/StatBars/HealthBar");
    ASSERT_TRUE(health);
    const Ref<StatBar> bar = health->GetComponent<StatBar>();
    ASSERT_TRUE(bar && bar->enabled() && bar->BlinkingAnimator && bar->blinkingImage);
    // The scene's bar is driven by a stat that belongs to the test, so no player is needed. The
    // bar is attached before the set-up and the change, which have to reach it.
    Game::Character::Stats::CharacterStat stat("Health", 200.0f, 0.0f, 200.0f);
    stat.StatDisplay = bar;
    stat.Setup();
    stat.Change(-50.0f);
    // 150 of 200 is left, and the slider shows that as a share of the maximum.
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.75f);
    engine.RunFrames(2);
    EXPECT_TRUE(bar->BlinkingAnimator->GetCurrentAnimatorStateInfo(0).IsName("Blink"));
    // The blink has to end by itself: nothing else changes the stat during this second.
    engine.RunFor(1.0f);
    EXPECT_TRUE(bar->BlinkingAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(GameScreen, TheLogShowsMessagesAndTheMapKeepsToItsLayer) {
    auto& log = Game::GlobalComponent::InGameLogManager::Instance();
    log.RegisterNewMessage(Game::GlobalComponent::MessageType::Money, "250");
    // Long enough for the log's spacing to pass and short enough for the line to be still on the
    // screen.
    engine.RunFor(1.0f);
    ASSERT_EQ(log.ShownLines().size(), 1u);
    EXPECT_EQ(log.ShownLines()[0]->text(), "250$");
    EXPECT_EQ(log.ShownLines()[0]->transform().parent()->gameObject().name(), "InGameLog");

    auto& map = Game::MiniMap::MiniMap::Instance();
    // The layer number becomes a bit of the cameras' masks. The map's camera draws this layer and
    // nothing else, and the main camera leaves it out, so icons and plane do not appear in the
    // game view.
    const int layerBit = 1 << Game::MiniMap::MiniMap::MapLayer();
    EXPECT_EQ(map.MiniMapCamera->cullingMask, layerBit);
    EXPECT_EQ(engine::render::Camera::main()->cullingMask & layerBit, 0);
    EXPECT_TRUE(map.MapPlane());
    // The full map shows the player's mark and the small one hides it.
    map.Target = engine::MakeRef(GameObject::Find("Ground")->transform());
    map.ChangeMapSize(true);
    EXPECT_TRUE(map.PlayerMark->activeSelf());
    map.ChangeMapSize(false);
    EXPECT_FALSE(map.PlayerMark->activeSelf());
}

TEST_F(GameScreen, TheValueManagersAndTheBusAreThere) {
    using Game::Character::PlayerInfoManager;
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    // The manager counts the gems received in the game scene.
    PlayerInfoManager::Instance().ChangeInfoValue(Game::Character::PlayerInfoType::Gems, 3, false);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 3);
    auto& levels = Game::Character::Stats::LevelManager::Instance();
    // Level 1 needs 1200. Adding 1300 raises the level once and carries the remaining 100 over as
    // experience, which is what the checks below read.
    EXPECT_EQ(levels.ExpForNextLevel, 1200);
    // No player body yet: the level-up goes through without its sound.
    levels.AddExperience(1300, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 2);
    EXPECT_EQ(PlayerInfoManager::Experience(), 100);
    auto& events = Game::GlobalComponent::Qwest::GameEventManager::Instance();
    EXPECT_EQ(events.MapMarksListTransform->gameObject().name(), "MapMarks");
    // Comes last, so errors logged by the calls above count as well as those from loading the
    // scene.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace

namespace {

TEST_F(GameScreen, TheCrosshairRestsAboveTheCentreAndShotsAreCastThroughTheGameCamera) {
    using Game::Character::CharacterController::TargetManager;
    TargetManager* const targeting = TargetManager::Instance();
    // Ends the test here on a null pointer, since the lines below read through it.
    ASSERT_NE(targeting, nullptr);
    EXPECT_EQ(targeting->Camera, engine::render::Camera::main());
    ASSERT_TRUE(targeting->CrosshairImage && targeting->CrosshairStart);
    // The ray leaves the camera through the crosshair: forward, a little upward of the view's centre.
    const engine::Ray ray = targeting->GetCameraScreenPointToRay();
    const engine::Vector3 forward = targeting->Camera->transform().forward();
    // For unit vectors 0.99 allows about 8 degrees between the ray and the camera's forward. The
    // next check then asks that the ray points higher, as the crosshair rests above the centre.
    EXPECT_GT(engine::Vector3::Dot(ray.direction, forward), 0.99f);
    EXPECT_GT(ray.direction.y, forward.y);
}

}  // namespace
