#include "content/camera/GameCamera.h"

#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// The shipped third-person tuning looks at a point above the target's right shoulder.
const Vector3 kLookOffset(0.6f, 1.4f, 0.0f);

// The shipped assets, the camera's tuning among them, wherever the test runs from.
engine::EngineSettings ShippedAssets() {
    engine::EngineSettings settings;
    settings.dataPath = ROBO_SOURCE_DIR;
    return settings;
}

// The game scene's camera behind a stand-in target in place of the player's body, which the tests carry
// around the test ground.
class GameCamera : public game_test::SaveStoreFixture {
protected:
    GameCamera() : SaveStoreFixture(ShippedAssets()) {
        engine::Log::SetConsoleEnabled(false);
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(3);
        Game::Character::CharacterController::PlayerManager::Instance().Player->gameObject().SetActive(false);
        const Ref<GameObject> standIn = GameObject::Create("CameraTarget");
        standIn->transform().SetPosition(Vector3(0.0f, 1.0f, -10.0f));
        target = engine::MakeRef(standIn->transform());
        Game::Character::CameraManager::Instance().SetCameraTarget(target);
    }

    Transform& camera() const { return Game::Character::CameraManager::Instance().SceneCamera->transform(); }

    // Puts the target down and lets the camera settle behind it.
    void Place(const Vector3& position, float heading) {
        target->SetPositionAndRotation(position, Quaternion::Euler(0.0f, heading, 0.0f));
        Game::Character::CameraManager::Instance().GetCurrentCameraMode()->Reset();
        engine.RunFor(4.0f);
    }

    Ref<Transform> target;
};

TEST_F(GameCamera, FollowsTheStandInFromBehindInTheThirdPersonMode) {
    const auto mode = Game::Character::CameraManager::Instance().GetCurrentCameraMode();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Type(), Game::Character::Modes::Type::ThirdPerson);
    EXPECT_EQ(mode->Target, target);
    // It starts where the scene put the camera and closes in on its distance at the clip speed, 2 m behind
    // the point it looks at, over the target's right shoulder.
    engine.RunFor(4.0f);
    EXPECT_LT(Vector3::Distance(camera().position(), Vector3(0.0f, 1.0f, -12.0f) + kLookOffset), 0.01f);
}

TEST_F(GameCamera, KeepsOutOfABuildingBehindTheTarget) {
    // Facing away from the first building, whose face stands 1.5 m behind.
    Place(Vector3(-18.0f, 1.0f, 15.5f), 180.0f);
    EXPECT_LT(camera().position().z, 17.0f);
    EXPECT_GT(camera().position().z, 15.5f);
}

TEST_F(GameCamera, FadesTheAwningThatStandsInTheWay) {
    const Ref<GameObject> post = GameObject::Find("Awning/Post 4");
    ASSERT_TRUE(post);
    const auto material = post->GetComponent<engine::render::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(material->color().a, 1.0f);
    // The post at (-1.1, -4.1) stands between the point the camera looks at and the camera 2 m behind it.
    Place(Vector3(-1.1f, 1.0f, -3.0f) - Vector3(kLookOffset.x, 0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(material->color().a, 0.5f, 0.01f);
    EXPECT_NEAR(Vector3::Distance(camera().position(), target->position() + kLookOffset), 2.0f, 0.01f);
    Place(Vector3(0.0f, 1.0f, -10.0f), 0.0f);
    EXPECT_EQ(material->color().a, 1.0f);
}

}  // namespace
