// The player in the game scene, played with the desktop keys as a person would.

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/progression/displays/StatBar.h"
#include "game/ui/minimap/MiniMap.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::PlayerManager;

// Loads the registered Game scene as it stands and runs two frames, so each test begins with the
// player placed and the scene's managers awake. Frame numbers in the input scripts count on from
// those two frames.
class PlayerInGameScene : public SaveStoreFixture {
protected:
    PlayerInGameScene() {
        engine::Log::SetConsoleEnabled(false);
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(2);
    }

    // Parses the script and hands it to the input module. A text that does not parse fails the
    // test with the parser's message, and nothing is played.
    void Play(const std::string& text) {
        std::string error;
        auto script = engine::input::InputScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        engine::input::InputModule::Instance().Play(std::move(*script));
    }

    // As a member initialiser this runs before the constructor's body, so the input module exists
    // when the scene is loaded.
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
};

TEST_F(PlayerInGameScene, TheRobotStandsOnTheStartPointFollowedByTheCameraTheBarsAndTheMap) {
    PlayerManager& manager = PlayerManager::Instance();
    ASSERT_TRUE(manager.Player);
    EXPECT_EQ(manager.Player, manager.DefaulPlayer());
    EXPECT_TRUE(manager.Player->IsTransformer);
    EXPECT_EQ(Game::Character::PlayerInteractionsManager::CurrentPlayer(), manager.Player);
    // The start point lies at z = -10 and faces +z. The walking test relies on both numbers.
    const Vector3 start = manager.Player->transform().position();
    EXPECT_NEAR(start.x, 0.0f, 0.05f);
    EXPECT_NEAR(start.z, -10.0f, 0.05f);
    EXPECT_GT(manager.Player->transform().forward().z, 0.99f);
    EXPECT_EQ(manager.TransformersForms.size(), 4u);

    // The conversion gives an empty reference for a display of another type, so this checks that a
    // display is attached and also that it is a bar.
    EXPECT_TRUE(manager.Player->Health.StatDisplay.As<Game::Character::Stats::StatBar>());
    EXPECT_TRUE(manager.Player->stats.stamina.StatDisplay.As<Game::Character::Stats::StatBar>());
    EXPECT_EQ(Game::MiniMap::MiniMap::Instance().Target, engine::MakeRef(manager.Player->transform()));
}

TEST_F(PlayerInGameScene, DesktopKeysWalkThePlayerTenMetresForwardAndTurnIt) {
    // W for four seconds, then D with it: the body turns to walk forward and to the right.
    Play("frame 10\nkey down W\nframe 250\nkey down D\nframe 340\nkey up D\nkey up W\n");
    // Two frames from the constructor and 248 here make 250, the frame at which D joins W, so the
    // position read next belongs to the straight walk alone.
    engine.RunFrames(248);
    const auto& body = PlayerManager::Instance().Player;
    const Vector3 walked = body->transform().position();
    // From z = -10 a positive z means more than ten metres covered.
    EXPECT_GT(walked.z, 0.0f) << "ten metres forward of the start point";
    EXPECT_NEAR(walked.x, 0.0f, 1.0f);
    EXPECT_GT(body->transform().forward().z, 0.9f);

    // Ends at frame 370, after both keys were released at 340. The heading must therefore remain
    // when the input is gone.
    engine.RunFrames(120);
    const Vector3 turned = body->transform().forward();
    EXPECT_GT(turned.x, 0.5f) << "turned to its right";
    EXPECT_GT(body->transform().position().x, walked.x + 0.5f);
}

TEST_F(PlayerInGameScene, ADeadPlayerLiesAsItsRagdollUnderTheDeadCamera) {
    const auto& body = PlayerManager::Instance().Player;
    // Twice the maximum health in one hit kills the body from full health.
    body->OnHit(DamageType::Instant, nullptr, body->Health.Max * 2.0f, Vector3::zero(), Vector3::zero(),
                0.0f);
    engine.RunFrames(10);
    EXPECT_TRUE(body->IsDead());
    ASSERT_TRUE(body->CurrentRagdoll());
    EXPECT_TRUE(body->CurrentRagdoll()->activeInHierarchy());
    // The body and the manager must name the same ragdoll, since the manager's is the one other
    // code can ask for without knowing the body.
    EXPECT_EQ(body->CurrentRagdoll(), PlayerManager::Instance().PlayerRagdoll());
    EXPECT_EQ(Game::Character::CameraManager::Instance().GetCurrentCameraMode()->Type(),
              Game::Character::Modes::Type::Dead);
}

TEST_F(PlayerInGameScene, TheDevelopmentKeyStepsThroughTheFormsAndThePowerUpBodyAndBack) {
    using Game::Character::Modes::Type;
    struct Step {
        const char* body;
        Type camera;
        bool transformationShown;
    };
    // One entry for each press of the key, in the order the bodies appear: the other three forms,
    // the power-up body, then the default robot again. The humanoid is the one body here without
    // the transformation button.
    const Step steps[] = {
        {"PlayerRobotBig(Clone)", Type::ThirdPersonBig, true},
        {"PlayerRobotGiant(Clone)", Type::ThirdPersonGiant, true},
        {"PlayerRobotTank(Clone)", Type::ThirdPersonTank, true},
        {"PlayerHumanoid(Clone)", Type::ThirdPerson, false},
        {"PlayerRobot(Clone)", Type::ThirdPerson, true},
    };
    const std::string onGround = "Canvas/Game/Controls/Character/OnGroundControls/";
    // Looks the button up by its path below the UI root, because a hidden button has to be found
    // too. activeSelf reads the button's own switch, whatever the state of its parents.
    const auto shown = [&onGround](const char* button) {
        return engine::GameObject::Find("UI")->transform().Find(onGround + button)->gameObject().activeSelf();
    };
    int frame = 10;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.body);
        // Frames in the script are absolute: the presses fall on 10, 40, 70, 100 and 130, each
        // held for two frames so that it counts as one step.
        Play("frame " + std::to_string(frame) + "\nkey down F9\nframe " + std::to_string(frame + 2) +
             "\nkey up F9\n");
        // The runs end at frames 32, 62 and so on, which leaves over twenty frames after each
        // press for the body and the camera to change.
        engine.RunFrames(30);
        frame += 30;
        const auto& body = PlayerManager::Instance().Player;
        ASSERT_TRUE(body);
        EXPECT_EQ(body->gameObject().name(), step.body);
        EXPECT_TRUE(body->gameObject().activeInHierarchy());
        const auto& cameras = Game::Character::CameraManager::Instance();
        EXPECT_EQ(cameras.GetCurrentCameraMode()->Type(), step.camera);
        EXPECT_EQ(cameras.GetCurrentCameraMode()->Target, engine::MakeRef(body->transform()));
        EXPECT_EQ(shown("Transformation"), step.transformationShown);
        EXPECT_FALSE(shown("GetInButton")) << "offered only beside a vehicle, and never to the robot";
        // Each body writes to the display of the default body, so the bar on screen goes on
        // showing the current one.
        EXPECT_EQ(body->Health.StatDisplay, PlayerManager::Instance().DefaulPlayer()->Health.StatDisplay);
    }
}

}  // namespace
}  // namespace game_test
