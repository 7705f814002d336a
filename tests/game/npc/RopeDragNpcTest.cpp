/*
 * Checks what the player's rope does to a pooled NPC, from the shot to the knock-down and the pull
 * that follow. The fixture builds a rope-shooting body, and a shot is a rope input held for one
 * fixed step through the input driver that feeds the animation controller. The tests then let the
 * engine run and read the outcome from the rope state, the NPC's status component and the velocity
 * of its ragdoll's hips.
 */
#include <gtest/gtest.h>

#include "content/animators/HumanoidController.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/npc/root/HumanoidNPC.h"
#include "tests/game/character/animation/AnimationFixture.h"
#include "tests/game/npc/NpcFixture.h"
#include "tests/support/Humanoids.h"

namespace {

using engine::Vector3;
using Controller = Game::Character::CharacterController::AnimationController;
using ControllerType = Game::Enemy::BaseNPC::NPCControllerType;
using Game::Enemy::RagdollState;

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

    // One step with the rope button down, aiming from the head at `aim`.
    void Shoot(const Vector3& aim) {
        // The button is released right after the one step, so later runs of the engine carry on
        // this shot instead of asking for another.
        driver->input.lookPos = aim;
        driver->input.shootRope = true;
        engine.Step(engine::Time::fixedDeltaTime());
        driver->input.shootRope = false;
    }

    engine::Ref<Controller> controller;
    engine::Ref<game_test::InputDriver> driver;
};

// Two shots are needed: the first fells the standing NPC, the second must hit the ragdoll. The
// mask therefore takes both layers, as one without SmallDynamic would leave the lying body out of
// the rope's reach.
TEST_F(RopeDragNpc, TheRopeAtTheBodyOfAnNpcGettingUpKnocksItDownAgainAndPullsItByItsHips) {
    // Ragdolls lie on the small loose things' layer, as in the game.
    controller->DragLayerMask |= 1 << content::layers::SmallDynamic;
    const auto npc = TakeNpc({0.0f, 0.0f, 12.0f});
    engine.RunFor(0.2f);
    Shoot({0.0f, 1.2f, 12.0f});
    engine.RunFor(0.6f);
    ASSERT_TRUE(KnockedDown(npc));
    const auto wakeUper = StatusOf(npc)->CurrentWakeUper();
    ASSERT_TRUE(wakeUper);
    // Polls in steps of 0.05 s for at most 10 s and stops at the first sight of Animated, so that
    // the second shot falls within the get-up and not after it.
    for (float t = 0.0f; t < 10.0f && wakeUper->CurrentState != RagdollState::Animated; t += 0.05f)
        engine.RunFor(0.05f);
    ASSERT_EQ(wakeUper->CurrentState, RagdollState::Animated) << "playing its get-up";

    const auto hips = StatusOf(npc)->GetRagdollHips();
    ASSERT_TRUE(hips);
    // Past the hips, from the shooter's head height down to the lying body's middle.
    Shoot(hips->position() + Vector3(0.0f, 0.1f, 0.0f));
    // Checked straight after the step of the shot, while the target is still the collider that the
    // rope has just met.
    ASSERT_EQ(controller->CurrentRopeState(), Controller::RopeShootState::DragStarting);
    ASSERT_TRUE(controller->RopeTarget().collider);
    EXPECT_EQ(controller->RopeTarget().collider->gameObject().layer(), content::layers::SmallDynamic)
        << "a part of the ragdoll";
    engine.RunFor(0.55f);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled) << "down again";
    EXPECT_TRUE(KnockedDown(npc)) << "and not put back on its feet";
    // It lies at the shooter's feet, where the pull is all upwards.
    EXPECT_GT(hips->GetComponent<engine::physics::Rigidbody>()->velocity().y, 2.0f) << "lifted by its hips";
}

// Here the constructor's mask is enough, because the shot meets the standing NPC and not a
// ragdoll.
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
    // The shooter stands near z = 0 and the NPC started at z = 12, so a pull towards the player is
    // a negative z velocity, here faster than 10.
    EXPECT_LT(hipsBody->velocity().z, -10.0f);
}

}  // namespace
