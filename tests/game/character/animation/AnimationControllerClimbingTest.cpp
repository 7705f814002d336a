#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/moves/ClimbingSensors.h"
#include "tests/game/character/animation/AnimationFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using game_test::AnimationFixture;
using AnimState = Game::Character::CharacterController::AnimationController::AnimState;
using Game::Character::CharacterController::ObstacleType;

// Named after the class whose climbing members it tests.
class AnimationControllerClimbing : public AnimationFixture {
protected:
    AnimationControllerClimbing() { AddGround(0.0f, 0.0f, 0.0f, {60.0f, 1.0f, 60.0f}); }

    static engine::Ref<engine::GameObject> AddBlock(const Vector3& centre, const Vector3& size,
                                                    int layer = content::layers::SimpleStaticObject) {
        const auto block = engine::GameObject::Create("Block");
        block->SetLayer(layer);
        block->transform().SetPosition(centre);
        block->AddComponent<engine::physics::BoxCollider>()->size = size;
        return block;
    }

    // A body standing a metre before a block's face, looking at it along +Z.
    Body AddVaulter() {
        Body body = AddBody({0.0f, 0.0f, 0.0f});
        body.controller->ObstaclesLayerMask = 1 << content::layers::SimpleStaticObject;
        engine.RunFor(0.5f);
        return body;
    }

    // Runs until the body leaves `state` or the time is up.
    void RunWhile(const Body& body, AnimState state, float seconds) {
        for (float t = 0.0f; t < seconds && body.controller->CurAnimState() == state;
             t += engine::Time::fixedDeltaTime())
            engine.Step(engine::Time::fixedDeltaTime());
    }
};

TEST_F(AnimationControllerClimbing, JumpInFrontOfAnObstacleVaultsOntoItsTopOrJumpsWhenItIsTooHigh) {
    struct Case {
        const char* name;
        float top;
        ObstacleType type;
        AnimState afterJump;
    };
    const Case cases[] = {
        {"knee high", 0.8f, ObstacleType::ObstacleLow, AnimState::Obstacle},
        {"chest high", 1.2f, ObstacleType::ObstacleMedium, AnimState::Obstacle},
        {"above the head", 2.5f, ObstacleType::ObstacleHigh, AnimState::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = AddBlock({0.0f, c.top * 0.5f, 1.6f}, {3.0f, c.top, 0.6f});
        Body body = AddVaulter();
        body.driver->jumpOnce = true;
        engine.Step(engine::Time::fixedDeltaTime());
        EXPECT_EQ(body.controller->CurAnimState(), c.afterJump);
        EXPECT_EQ(body.controller->CurrentObstacle().Type, c.type);
        if (c.afterJump == AnimState::Obstacle) {
            RunWhile(body, AnimState::Obstacle, 3.0f);
            EXPECT_EQ(body.controller->CurAnimState(), AnimState::Move);
            engine.RunFor(0.5f);
            EXPECT_NEAR(body.object->transform().position().y, c.top, 0.15f);
            EXPECT_TRUE(body.capsule->enabled());
        }
        engine::Object::DestroyImmediate(body.object);
        engine::Object::DestroyImmediate(block);
    }
}

}  // namespace
