#include <gtest/gtest.h>

#include "content/animators/HumanoidController.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/character/animation/AnimationController.h"
#include "game/npc/root/HumanoidNPC.h"
#include "tests/game/character/animation/AnimationFixture.h"
#include "tests/game/npc/NpcFixture.h"
#include "tests/support/Humanoids.h"

namespace {

using engine::Vector3;
using Controller = Game::Character::CharacterController::AnimationController;
using ControllerType = Game::Enemy::BaseNPC::NPCControllerType;

// The player's rope dragging an NPC: the pooled NPC as the game spawns it, and a rope-shooting body.
class RopeDragNpc : public game_test::NpcFixture {
protected:
    RopeDragNpc() {
        AddGround();
        const auto object = engine::GameObject::Create("Shooter");
        object->SetLayer(content::layers::Character);
        const auto rigidbody = object->AddComponent<engine::physics::Rigidbody>();
        rigidbody->mass = 80.0f;
        rigidbody->constraints = engine::physics::RigidbodyConstraints::FreezeRotation;
        const auto capsule = object->AddComponent<engine::physics::CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        test_support::AnimateHumanoid(*object, content::HumanoidController())
            ->SetUpdateMode(engine::anim::AnimatorUpdateMode::AnimatePhysics);
        controller = object->AddComponent<Controller>();
        controller->useRope = true;
        controller->DragLayerMask = 1 << content::layers::Character;
        controller->Initialization();
        driver = object->AddComponent<game_test::InputDriver>();
        driver->controller = controller;
        // Past the rope's cooldown from the start of the game.
        engine.RunFor(1.1f);
    }

    engine::Ref<Controller> controller;
    engine::Ref<game_test::InputDriver> driver;
};

TEST_F(RopeDragNpc, ADraggedNpcFallsAsARagdollPulledTowardsThePlayerAndTurnsToFight) {
    const auto npc = TakeNpc({0.0f, 0.0f, 12.0f});
    engine.RunFor(0.2f);
    driver->input.lookPos = {0.0f, 1.2f, 12.0f};
    driver->input.shootRope = true;
    engine.Step(engine::Time::fixedDeltaTime());
    driver->input.shootRope = false;
    ASSERT_EQ(controller->CurrentRopeState(), Controller::RopeShootState::DragStarting);

    engine.RunFor(0.6f);
    EXPECT_TRUE(KnockedDown(npc));
    EXPECT_EQ(npc->CurrentControllerType(), ControllerType::Smart);
    const auto hips = StatusOf(npc)->GetRagdollHips();
    ASSERT_TRUE(hips);
    const auto hipsBody = hips->GetComponent<engine::physics::Rigidbody>();
    ASSERT_TRUE(hipsBody);
    EXPECT_LT(hipsBody->velocity().z, -10.0f);
}

}  // namespace
