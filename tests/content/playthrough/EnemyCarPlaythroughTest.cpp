// The enemy transformer car's tour of the ring road played with the desktop keys on the game scene: the
// robot turns round to the south, turns into its car, drives down to the ring road's south lane, brakes and
// turns back into the robot there; the enemy car, touring the ring from its west side, comes along the
// lane, stops beside the standing robot and turns into a hostile robot, which comes for the player.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/character/transformer/Transformer.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/autopilot/TransformerAutopilot.h"
#include "game/world/traffic/TrafficManager.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::TransformerAutopilot;

Ref<TransformerAutopilot> TouringPilot() {
    for (const auto& pilot : engine::Object::FindObjectsOfType<TransformerAutopilot>()) {
        if (pilot->Vehicle())
            return pilot;
    }
    return nullptr;
}

float Horizontal(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
}

TEST(EnemyCarPlaythrough, TheEnemyCarToursTheRingRoadAndTurnsIntoARobotBesideTheStandingPlayer) {
    GameSceneRun run;
    run.PlayFile("EnemyCar.input");
    const auto& body = GameSceneRun::Body();
    auto& traffic = Game::Traffic::TrafficManager::Instance();
    run.RunUntil(10.2);
    const auto pilot = TouringPilot();
    ASSERT_TRUE(pilot) << "the traffic sends the enemy car out once it has started";
    const auto enemy = pilot->Vehicle();
    EXPECT_EQ(pilot->CurrentTactic(), Game::Vehicle::Autopilot::Tactic::WaypointTour);
    EXPECT_EQ(traffic.TransformerVehicleCount(), 1);
    EXPECT_EQ(enemy->GetVehicleStatus()->Faction, Faction::Transformer);
    EXPECT_FALSE(enemy->IsAbleToEnter());
    {
        SCOPED_TRACE("down the ring road's west lane and round its south-west corner");
        run.RunUntil(19.0);
        EXPECT_LT(enemy->transform().position().x, -40.0f);
        EXPECT_NEAR(enemy->transform().position().z, -88.0f, 3.0f);
        EXPECT_GT(body->transform().position().z, -80.0f);
        EXPECT_LT(body->transform().position().z, -70.0f);
    }
    Ref<engine::GameObject> robot;
    {
        SCOPED_TRACE("along the south lane it finds the player standing and stops beside him");
        run.RunUntil(31.0);
        EXPECT_EQ(body->GetComponent<Transformer>()->CurrentForm(), TransformerForm::Robot)
            << "the player stands beside the lane";
        robot = pilot->Robot();
        ASSERT_TRUE(robot);
        EXPECT_FALSE(Game::GlobalComponent::PoolManager::Instance().PrefabOf(engine::MakeRef(enemy->gameObject())))
            << "the car went back to its pool";
        EXPECT_LT(Horizontal(robot->transform().position(), body->transform().position()), pilot->MaxDistanceToDrop);
        EXPECT_EQ(traffic.TransformerVehicleCount(), 1) << "the robot's slot";
    }
    {
        SCOPED_TRACE("the robot comes out of its transformation and comes for the player");
        run.RunUntil(34.5);
        const auto form = robot->GetComponent<Transformer>();
        EXPECT_EQ(form->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(form->IsTransformating());
        const auto status = robot->GetComponent<Game::Enemy::HumanoidStatusNPC>();
        EXPECT_EQ(status->Faction, Faction::Transformer);
        EXPECT_FALSE(status->IsDead());
        const float apart = Horizontal(robot->transform().position(), body->transform().position());
        run.RunUntil(36.0);
        EXPECT_LT(Horizontal(robot->transform().position(), body->transform().position()), apart);
    }
}

}  // namespace
}  // namespace game_test
