/*
 * Stands a bare body in front of a wall, gives it its moves through AddPlayerMoves and checks,
 * after one short step, what it then has: a rope that exists but is not enabled, the climbing and
 * flying switches on, and sensors that find the wall.
 */
#include "content/characters/PlayerMoves.h"

#include <gtest/gtest.h>

#include "content/settings/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/moves/ClimbingSensors.h"
#include "game/character/rope/Rope.h"

namespace content {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::ClimbingSensors;

TEST(PlayerMoves, TheBodySeesTheTestGroundsClimbingWallAndCarriesAHiddenRope) {
    engine::Engine engine;
    engine::Log::SetConsoleEnabled(false);
    layers::SetUpLayers();
    const auto wall = engine::GameObject::Create("Climbing Wall");
    wall->SetLayer(layers::ComplexStaticObject);
    wall->transform().SetPosition({0.0f, 3.0f, 1.0f});
    // Centred at height 3 and depth 1, the box spans 0 to 6 m up and its near face stands at z =
    // 0.5, half a metre from the body at the origin.
    wall->AddComponent<engine::physics::BoxCollider>()->size = {8.0f, 6.0f, 1.0f};

    const auto body = engine::GameObject::Create("Player");
    const auto controller = body->AddComponent<AnimationController>();
    AddPlayerMoves(*body, *controller);
    engine.Step(0.02f);

    ASSERT_TRUE(controller->rope);
    EXPECT_FALSE(controller->rope->RopeEnabled());
    EXPECT_TRUE(controller->EnableClimbWalls && controller->useRope && controller->UseSuperFly);
    const auto sensors = body->GetComponentInChildren<ClimbingSensors>();
    ASSERT_TRUE(sensors);
    bool hasWall = false;
    bool pastTop = false;
    // Both answers come back through the arguments. The wall's top, 6 m up, is far above the body,
    // hence a wall but not its edge.
    sensors->CheckWall(hasWall, pastTop);
    EXPECT_TRUE(hasWall);
    EXPECT_FALSE(pastTop);
}

}  // namespace
}  // namespace content
