// The robot's tank form on the game scene: the room its transformation asks for is the tank's own, in the
// world, although the tank robot's body is twice the robot's size.

#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "content/settings/Layers.h"
#include "content/templates/Tank.h"
#include "content/templates/TransformerTank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/transformer/Transformer.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::PlayerManager;

// On the open field, clear of everything.
const Vector3 kField(0.0f, 0.0f, 50.0f);
// The tank robot's place among the player's forms.
constexpr int kTankForm = 3;

class TransformerTank : public SaveStoreFixture {
protected:
    TransformerTank() {
        engine::Log::SetConsoleEnabled(false);
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFor(1.0f);
        PlayerManager::Instance().SwitchTransformer(kTankForm);
        engine.RunFor(0.2f);
        const auto& body = PlayerManager::Instance().Player;
        body->transform().SetPositionAndRotation(kField, engine::Quaternion::identity());
        body->GetComponent<engine::physics::Rigidbody>()->SetVelocity(Vector3::zero());
        transformer = body->GetComponent<Transformer>();
        engine.RunFor(0.3f);
    }

    // A wall along the body's forward axis whose near face is `gap` metres to the body's right.
    void WallAt(float gap) {
        const engine::Ref<engine::GameObject> wall = engine::GameObject::Create("Test Wall");
        wall->SetLayer(content::layers::ComplexStaticObject);
        wall->transform().SetPosition(kField + Vector3(gap + 0.25f, 1.5f, 0.0f));
        wall->AddComponent<engine::physics::BoxCollider>()->size = Vector3(0.5f, 3.0f, 10.0f);
        engine.RunFor(0.1f);
    }

    engine::Ref<Transformer> transformer;
};

TEST_F(TransformerTank, TheTankRobotAsksForTheTanksRoomInTheWorld) {
    ASSERT_TRUE(transformer);
    EXPECT_EQ(transformer->carPrefab, engine::Templates::Get(content::kTransformerTankTemplate));
    EXPECT_TRUE(transformer->EnoughSpaceForCar()) << "the open field";
    struct Case {
        float gap;
        bool room;
    };
    // The tank is 3.4 m wide: a wall 1.4 m beside the robot is in its way, though the robot's car, 1.8 m
    // wide, would pass; at 2 m it is clear.
    const Case cases[] = {{1.4f, false}, {2.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        WallAt(c.gap);
        EXPECT_EQ(transformer->EnoughSpaceForCar(), c.room);
        engine::Object::DestroyImmediate(engine::GameObject::Find("Test Wall"));
        engine.RunFor(0.1f);
    }
}

}  // namespace
}  // namespace game_test
