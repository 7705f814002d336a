/*
 * Checks the blocks and boxes used for a character's moves, first in a small world built by hand
 * and then in the loaded game scene. The hand-built world holds only a ground, a ramp and the
 * blocks, so a failure there points at the blocks or at the grading of obstacles. The game scene
 * test then confirms that the same blocks stand at their planned places. Both let the physics run
 * for three seconds to see that the heavy box does not slide down the ramp.
 */
#include "content/scenes/MoveBlocks.h"

#include <gtest/gtest.h>

#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/settings/Layers.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/moves/ObstacleHelper.h"
#include "tests/game/core/save/SaveStoreFixture.h"
#include "tests/support/Ground.h"

namespace content::moves {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::ObstacleHelper;
using Game::Character::CharacterController::ObstacleType;

class MoveBlocks : public testing::Test {
protected:
    // The engine member is constructed before this body runs, so objects can be made here. The
    // layers are set up before the ground is given one. The ramp's 10 m length is turned to lie
    // along x and tilted by 15 degrees, so each end lies about 1.29 m (5 times sin 15) above or
    // below the centre. With the centre at 1.3 the low end meets the ground.
    MoveBlocks() {
        engine::Log::SetConsoleEnabled(false);
        layers::SetUpLayers();
        test_support::CreateGround({200, 1, 200})->SetLayer(layers::Terrain);
        // The ramp as the game scene builds it.
        parts::AddBox("Ramp", nullptr, {-8.0f, 1.3f, 2.0f}, {6.0f, 0.4f, 10.0f}, engine::Color::white())
            ->transform()
            .SetRotation(engine::Quaternion::Euler(-15.0f, 90.0f, 0.0f));
        AddMoveBlocks();
    }

    engine::Engine engine;
};

TEST_F(MoveBlocks, EachObstacleGradesAsItsMoveNeedsSeenFromTheWayAlongIt) {
    struct Case {
        const char* name;
        // The z of the side that faces the character, not of the centre: the low obstacle has its
        // centre at -2.0 and its face at -2.2.
        float faceZ;
        ObstacleType expected;
    };
    const Case cases[] = {
        {"low obstacle", -2.2f, ObstacleType::ObstacleLow},
        {"medium obstacle", 3.7f, ObstacleType::ObstacleMedium},
        {"high block", 9.0f, ObstacleType::ObstacleHigh},
        {"climbing wall", 13.5f, ObstacleType::None},
    };
    engine.Step(0.02f);
    for (const Case& c : cases) {
        // Stands the feet 1 m before the face, looking along +z. The first letter of the name
        // picks the lane: only the climbing wall begins with c and stands at x -4, so it is tried
        // from (-4, 0, 12.5) and the low obstacle from (4, 0, -3.2). A new case whose name begins
        // with c would land in the wall's lane.
        const Vector3 feet(c.name[0] == 'c' ? -4.0f : 4.0f, 0.0f, c.faceZ - 1.0f);
        EXPECT_EQ(ObstacleHelper::FindObstacle(feet, Vector3::forward(), 3.0f, 3.0f,
                                               engine::physics::Physics::kDefaultRaycastLayers)
                      .Type,
                  c.expected)
            << c.name;
    }
}

TEST_F(MoveBlocks, TheHeavyBoxRestsOnTheRampAndTheLightBoxesOnTheGround) {
    const auto heavy = engine::GameObject::Find("Heavy Box");
    ASSERT_TRUE(heavy);
    const Vector3 start = heavy->transform().position();
    engine.RunFor(3.0f);
    // The start was read before any step, so the 0.1 m has to cover the box's first settling as
    // well as any sliding.
    EXPECT_LT((heavy->transform().position() - start).magnitude(), 0.1f);
    EXPECT_FLOAT_EQ(heavy->GetComponent<engine::physics::Rigidbody>()->mass, 400.0f);
    const auto light = engine::GameObject::Find("Light Box 2");
    ASSERT_TRUE(light);
    EXPECT_NEAR(light->transform().position().y, 0.4f, 0.05f);
    EXPECT_EQ(light->layer(), layers::SmallDynamic);
}

// The engine comes from the base fixture. The scenes are registered here because the test loads
// its scene by name.
class GameSceneMoveBlocks : public game_test::SaveStoreFixture {
protected:
    GameSceneMoveBlocks() {
        engine::Log::SetConsoleEnabled(false);
        RegisterScenes();
    }
};

TEST_F(GameSceneMoveBlocks, TheGameSceneHasTheBlocksWhereThePlanPutsThemAndTheHeavyBoxStaysOnTheRamp) {
    engine::SceneManager::LoadScene("Game");
    engine.RunFrames(3);
    struct Placed {
        const char* name;
        float x;
        float z;
    };
    const Placed placed[] = {
        {"Low Obstacle", 4.0f, -2.0f},   {"Medium Obstacle", 4.0f, 4.0f}, {"High Block", 4.0f, 10.0f},
        {"Climbing Wall", -4.0f, 14.0f}, {"Rope Tower", -20.0f, 0.0f},
    };
    for (const Placed& p : placed) {
        const auto block = engine::GameObject::Find(p.name);
        ASSERT_TRUE(block) << p.name;
        EXPECT_NEAR(block->transform().position().x, p.x, 1e-3f) << p.name;
        EXPECT_NEAR(block->transform().position().z, p.z, 1e-3f) << p.name;
    }
    const auto heavy = engine::GameObject::Find("Heavy Box");
    ASSERT_TRUE(heavy);
    // Read after three frames, so only movement from then on counts.
    const Vector3 start = heavy->transform().position();
    engine.RunFor(3.0f);
    EXPECT_LT((heavy->transform().position() - start).magnitude(), 0.1f);
}

}  // namespace
}  // namespace content::moves
