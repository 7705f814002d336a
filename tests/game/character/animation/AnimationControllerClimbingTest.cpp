/*
 * Checks how an animated body deals with obstacles, climbable walls and leaving a vehicle.
 * Vaulting and climbing are kept apart by layers: the obstacle mask sees SimpleStaticObject, the
 * climbing sensors see ComplexStaticObject. Each test builds a block and a body, lets it stand for
 * half a second, raises the driver's jumpOnce and follows CurAnimState step by step. The vehicle
 * test calls the controller directly and reads the exit parameters from the animator.
 */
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

    // The default layer is the one AddVaulter puts in its obstacle mask. A block meant for
    // climbing must be given another layer.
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
        // Lets the body come to rest on the ground before the test asks it to jump.
        engine.RunFor(0.5f);
        return body;
    }

    // A body before a climbable wall 4 m high whose face lies 0.6 m ahead, with the player's sensors.
    Body AddClimber() {
        // The wall reaches from z = 0.6 to z = 1.6 and up to y = 4, figures the climbing test uses
        // to tell whether the body ended on top.
        AddBlock({0.0f, 2.0f, 1.1f}, {6.0f, 4.0f, 1.0f}, content::layers::ComplexStaticObject);
        Body body = AddBody({0.0f, 0.0f, 0.0f});
        // The wall is not on this layer, so a jump at it cannot be taken for a vault and has to go
        // through the sensors.
        body.controller->ObstaclesLayerMask = 1 << content::layers::SimpleStaticObject;
        body.controller->EnableClimbWalls = true;
        const auto holder =
            engine::GameObject::Create("ClimbingSensors", engine::MakeRef(body.object->transform()));
        const auto sensors = holder->AddComponent<Game::Character::CharacterController::ClimbingSensors>();
        sensors->playerTransform = engine::MakeRef(body.object->transform());
        sensors->HookLayerMask = 1 << content::layers::ComplexStaticObject;
        // Makes one sensor point as a child of the holder. The local position keeps it at the same
        // height on the body when the body moves.
        const auto point = [&](const char* name, float height) {
            const auto object = engine::GameObject::Create(name, engine::MakeRef(holder->transform()));
            object->transform().SetLocalPosition({0.0f, height, 0.0f});
            return engine::MakeRef(object->transform());
        };
        sensors->TopPoint = point("Top", 1.7f);
        sensors->BottomPoint = point("Bottom", 0.6f);
        // The sensors are attached after AddBody() has made the controller, so it is initialised
        // again here, once they and their two points are complete.
        body.controller->Initialization();
        engine.RunFor(0.5f);
        return body;
    }

    // Runs until the body leaves `state` or the time is up.
    void RunWhile(const Body& body, AnimState state, float seconds) {
        // Moves in fixed steps and checks the state before each one, so it stops at the first step
        // outside the state. The time limit keeps a body that is stuck from hanging the test, and
        // callers check the state themselves afterwards.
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
    // The obstacle's height decides: tops at 0.8 m and 1.2 m are vaulted, while 2.5 m is still
    // recognised as an obstacle but gives a plain jump.
    const Case cases[] = {
        {"knee high", 0.8f, ObstacleType::ObstacleLow, AnimState::Obstacle},
        {"chest high", 1.2f, ObstacleType::ObstacleMedium, AnimState::Obstacle},
        {"above the head", 2.5f, ObstacleType::ObstacleHigh, AnimState::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The centre is at half the height, for example 0.4 for a top of 0.8, so every block
        // stands on the ground.
        const auto block = AddBlock({0.0f, c.top * 0.5f, 1.6f}, {3.0f, c.top, 0.6f});
        Body body = AddVaulter();
        body.driver->jumpOnce = true;
        // One step only, so the state is read just as the jump has been decided and before it can
        // move on.
        engine.Step(engine::Time::fixedDeltaTime());
        EXPECT_EQ(body.controller->CurAnimState(), c.afterJump);
        EXPECT_EQ(body.controller->CurrentObstacle().Type, c.type);
        if (c.afterJump == AnimState::Obstacle) {
            RunWhile(body, AnimState::Obstacle, 3.0f);
            EXPECT_EQ(body.controller->CurAnimState(), AnimState::Move);
            // Time to settle on the block before the height is compared with its top.
            engine.RunFor(0.5f);
            EXPECT_NEAR(body.object->transform().position().y, c.top, 0.15f);
            // The capsule has to be working again after the vault, or the body would have nothing
            // to stand on.
            EXPECT_TRUE(body.capsule->enabled());
        }
        // Destroyed at once because the next case puts its body and block in the same place.
        engine::Object::DestroyImmediate(body.object);
        engine::Object::DestroyImmediate(block);
    }
}

TEST_F(AnimationControllerClimbing, AJumpAtAWallHangsOnItAndTheStickClimbsItOverTheTopEdge) {
    Body body = AddClimber();
    // The stick is held before the jump and during the whole climb, since it is what drives the
    // body upwards.
    HoldForward(body, 1.0f);
    body.driver->jumpOnce = true;
    engine.RunFor(0.2f);
    ASSERT_EQ(body.controller->CurAnimState(), AnimState::WallClimb);
    EXPECT_TRUE(body.controller->hasWall());
    // Gravity has to be off while hanging, or it would pull the body down against the climb.
    EXPECT_FALSE(body.rigidbody->useGravity);
    engine.RunFor(0.5f);
    EXPECT_GT(body.rigidbody->velocity().y, 0.5f);

    RunWhile(body, AnimState::WallClimb, 8.0f);
    // The stick is let go as soon as the climb ends, so the body does not walk on over the far
    // edge while it settles.
    HoldForward(body, 0.0f);
    engine.RunFor(0.5f);
    const Vector3 onTop = body.object->transform().position();
    EXPECT_NEAR(onTop.y, 4.0f, 0.15f);
    // Between the wall's front face at 0.6 and its back at 1.6, so the body stands on the wall and
    // has not dropped behind it.
    EXPECT_GT(onTop.z, 0.6f);
    EXPECT_LT(onTop.z, 1.6f);
    EXPECT_FALSE(body.controller->hasWall());
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::Move);
}

TEST_F(AnimationControllerClimbing, JumpingOffTheWallPushesAwayAndTheSensorsLetGoForASecond) {
    Body body = AddClimber();
    body.driver->jumpOnce = true;
    engine.RunFor(0.4f);
    ASSERT_EQ(body.controller->CurAnimState(), AnimState::WallClimb);
    ASSERT_NE(body.controller->CurrentWallNormal(), Vector3::zero());
    // The second jump, made while hanging, means letting go. The wall is towards +Z, so a push
    // away shows as a negative z speed.
    body.driver->jumpOnce = true;
    engine.Step(engine::Time::fixedDeltaTime());
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_LT(body.rigidbody->velocity().z, -1.0f);
    EXPECT_NE(body.controller->CurAnimState(), AnimState::WallClimb);
    // Still within the second named by the test, so the sensors must not have caught the wall
    // again.
    engine.RunFor(0.3f);
    EXPECT_FALSE(body.controller->hasWall());
}

TEST_F(AnimationControllerClimbing, GettingOutSetsTheExitParametersAndHoldsTheBodyUnlessItIsHidden) {
    using Game::Vehicle::VehicleType;
    // The flags jump and jumpInAir are the inputs; onGround and forceGet are what the animator
    // should then hold. ForceGet is set only for stepping out, and OnGround is lost only for a
    // jump in the air.
    struct Case {
        const char* name;
        bool jump;
        bool jumpInAir;
        bool onGround;
        bool forceGet;
    };
    const Case cases[] = {
        {"stepping out", false, false, true, true},
        {"jumping out on the ground", true, false, true, false},
        {"jumping out in the air", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body body = AddBody({0.0f, 0.0f, 0.0f});
        engine.RunFor(0.2f);
        // Set to true first, so the false expected for the air jump can only come from the exit
        // call.
        body.animator->SetBool("OnGround", true);
        body.controller->GetInOutVehicle(VehicleType::Car, false, true, true, c.jump, c.jumpInAir);
        EXPECT_EQ(body.animator->GetBool("OnGround"), c.onGround);
        EXPECT_EQ(body.animator->GetBool("ForceGet"), c.forceGet);
        EXPECT_TRUE(body.animator->GetBool("CharacterLeftFromVehicle"));
        EXPECT_EQ(body.animator->GetBool("JumpOut"), c.jump);
        EXPECT_TRUE(body.controller->IsGettingInOrOut());
        engine::Object::DestroyImmediate(body.object);
    }

    Body hidden = AddBody({0.0f, 0.0f, 0.0f});
    engine.RunFor(0.2f);
    // On a hidden body the exit must not be marked as in progress, since an inactive animator
    // plays no clip that could end it.
    hidden.object->SetActive(false);
    hidden.controller->GetInOutVehicle(VehicleType::Car, false, false, false, false, false);
    EXPECT_FALSE(hidden.controller->IsGettingInOrOut());
}

}  // namespace
