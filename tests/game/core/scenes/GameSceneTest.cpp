// The game scene as a test ground: what stands in it is solid where a body meets it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/templates/Ragdolls.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/body/Human.h"
#include "game/core/scenes/GameManager.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Vector3;
using engine::physics::Physics;
using engine::physics::QueryTriggerInteraction;
using engine::physics::RaycastHit;

class GameScene : public SaveStoreFixture {
protected:
    GameScene() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(2);
    }

    // What a ray straight down from high above the point meets first.
    static std::string GroundAt(float x, float z, QueryTriggerInteraction triggers, float& height) {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3(x, 100.0f, z), Vector3(0.0f, -1.0f, 0.0f), hit, 200.0f,
                              engine::LayerMask::kEverything, triggers))
            return "nothing";
        height = hit.point.y;
        return hit.collider->name();
    }
};

TEST_F(GameScene, HoldsItsManagerAndSolidGroundBuildingsAndRamp) {
    ASSERT_NE(Game::Managers::GameManager::Instance(), nullptr);
    EXPECT_TRUE(Game::Managers::GameManager::Instance()->IsTransformersGame);
    EXPECT_EQ(Game::Managers::GameManager::Instance()->TransformationTypes,
              (std::vector{Game::GlobalComponent::ControlsType::Car, Game::GlobalComponent::ControlsType::Tank}));

    struct Case {
        float x, z;
        const char* found;
        float height;
    };
    const Case cases[] = {
        {0.0f, -20.0f, "Ground", 0.0f},
        {-18.0f, 22.0f, "Building 1", 24.0f},
        {12.0f, 26.0f, "Building 3", 32.0f},
        // The ramp's middle, half way up its rise.
        {-8.0f, 2.0f, "Ramp", 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        float height = -1.0f;
        EXPECT_EQ(GroundAt(c.x, c.z, QueryTriggerInteraction::Ignore, height), c.found);
        EXPECT_NEAR(height, c.height, 0.25f);
    }
}

TEST_F(GameScene, ThePoolIsDeepEnoughToDrownInWithStepsOut) {
    float height = -1.0f;
    EXPECT_EQ(GroundAt(14.0f, -4.0f, QueryTriggerInteraction::Collide, height), "Water");
    EXPECT_NEAR(height, -0.2f, 1e-3f);
    EXPECT_EQ(GroundAt(14.0f, -4.0f, QueryTriggerInteraction::Ignore, height), "Ground");
    EXPECT_NEAR(height, -3.0f, 1e-3f);
    EXPECT_EQ(engine::GameObject::Find("Water")->layer(), engine::LayerMask::NameToLayer("Water"));
    // From the floor up the -X side, a quarter metre a step (low enough to walk up), to the rim.
    for (int i = 0; i < 11; ++i) {
        EXPECT_NE(
            GroundAt(12.2f - 0.4f * static_cast<float>(i), -4.0f, QueryTriggerInteraction::Ignore, height),
            "Water");
        EXPECT_NEAR(height, -2.75f + 0.25f * static_cast<float>(i), 1e-3f) << "step " << i + 1;
    }
    EXPECT_EQ(GroundAt(7.0f, -4.0f, QueryTriggerInteraction::Ignore, height), "Ground");
    EXPECT_NEAR(height, 0.0f, 1e-3f);

    // A humanoid standing on the floor has the surface 2.8 m above it: it drowns.
    const auto diver =
        engine::Object::Instantiate(engine::Templates::Get(content::kHumanoidTemplate),
                                    Vector3(14.0f, -3.0f, -4.0f), engine::Quaternion::identity());
    const auto human = diver->GetComponent<Game::Character::CharacterController::Human>();
    human->Initialization(true);
    diver->AddComponent<Game::Character::CharacterWaterSensor>()->Init(engine::Ref<HitEntity>(human));
    engine.RunFor(1.0f);
    EXPECT_LT(human->Health.Current, human->Health.Max);
    EXPECT_EQ(human->LastDamageType, DamageType::Water);
}

}  // namespace
}  // namespace game_test
