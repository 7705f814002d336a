/*
 * Follows one enemy transformer car from its spawn, through its change into a robot, to the
 * robot's return to the pool. The manager's count shows who holds the slot: 1 for the car, still 1
 * once the car is back in its pool, and 0 after the robot is returned.
 */
#include "game/vehicles/autopilot/TransformerAutopilot.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/character/transformer/Transformer.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/vehicles/autopilot/PoliceFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class TransformerAutopilot : public PoliceFixture {};

// Where a police car lets its driver out, the enemy transformer car turns into its hostile robot where it
// stopped; the car's transformer slot passes to the robot, which frees it when it goes back to its pool.
TEST_F(TransformerAutopilot, TheCarTurnsIntoItsRobotBesideAStillPlayerAndTheRobotKeepsTheSlot) {
    PlacePlayer(Vector3(0.0f, 0.0f, 80.0f), Vector3(0.0f, 0.0f, 3.0f));
    transformerSpawn->SetPosition(Vector3::zero());
    car = traffic->SpawnTransformerVehicle();
    ASSERT_TRUE(car);
    EXPECT_EQ(traffic->TransformerVehicleCount(), 1);
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::Transformer);
    EXPECT_FALSE(car->IsAbleToEnter()) << "nobody gets into an enemy transformer car";
    const auto pilot = car->GetComponentInChildren<::Game::Vehicle::TransformerAutopilot>(true);
    ASSERT_TRUE(pilot);
    engine.RunFor(0.6f);
    car->MainRigidbody()->SetVelocity(Vector3::zero());
    // Kept by value before the change, because the car is back in its pool by the time the robot's
    // place is checked.
    const Vector3 stop = car->transform().position();
    PlacePlayer(stop + Vector3(0.0f, 0.0f, 12.0f));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(pilot->Robot()); }, 1.0f));
    const Ref<GameObject> robot = pilot->Robot();
    EXPECT_FALSE(Pool().PrefabOf(Ref<GameObject>(car->gameObject()))) << "the car went back to its pool";
    EXPECT_FALSE(Pool().PrefabOf(Ref<GameObject>(pilot->gameObject()))) << "and its autopilot with it";
    EXPECT_EQ(traffic->TransformerVehicleCount(), 1) << "the robot's slot";
    // The player stands 12 units from the stop, so a robot appearing at the player instead of at
    // the car would fail this limit of 3.
    EXPECT_LT(Vector3::Distance(robot->transform().position(), stop), 3.0f);
    const auto form = robot->GetComponent<Transformer>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->IsTransformating());
    // The robot exists before its change is finished, so its final form can be checked only after
    // this wait.
    ASSERT_TRUE(RunUntil([&] { return !form->IsTransformating(); }, 5.0f));
    EXPECT_EQ(form->CurrentForm(), TransformerForm::Robot);
    EXPECT_EQ(robot->GetComponent<::Game::Enemy::HumanoidStatusNPC>()->Faction, Faction::Transformer);
    Pool().ReturnToPool(robot);
    // No frame runs after the return, so the slot has to be freed during ReturnToPool itself.
    EXPECT_EQ(traffic->TransformerVehicleCount(), 0);
}

}  // namespace
}  // namespace game_test
