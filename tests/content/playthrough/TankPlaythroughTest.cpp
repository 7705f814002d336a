// The yard's tank played with the desktop keys on the game scene: the run to it, in through the hatch, a
// spin on the spot, a drive ahead and back, one shell, and out again.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/TankYard.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/controllers/TankController.h"
#include "game/vehicles/guns/TankGunController.h"
#include "game/vehicles/kinds/DrivableTank.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableTank;

Ref<DrivableTank> YardTank() {
    for (const auto& tank : engine::Object::FindObjectsOfType<DrivableTank>()) {
        if (Vector3::Distance(tank->transform().position(), content::yard::kTankSpot) < 2.0f)
            return tank;
    }
    return nullptr;
}

float Heading(const DrivableTank& tank) {
    const Vector3 forward = tank.transform().forward();
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

TEST(TankPlaythrough, TheBodyRunsToTheTankSpinsDrivesReversesFiresAndGetsOut) {
    GameSceneRun run;
    run.PlayFile("Tank.input");
    run.RunUntil(1.0);
    const Ref<DrivableTank> tank = YardTank();
    ASSERT_TRUE(tank);
    const auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    {
        SCOPED_TRACE("the humanoid body runs to the yard and the use key takes it in through the hatch");
        run.RunUntil(16.4);
        // Beside the hull: where the run ends depends on the way the ground's navigation mesh gives it.
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), tank->transform().position()), 5.0f);
        run.RunUntil(17.0);
        ASSERT_TRUE(interactions.inVehicle);
        EXPECT_FALSE(GameSceneRun::Body()->rootModel->activeSelf());
        ASSERT_TRUE(tank->controller.As<Game::Vehicle::TankController>());
        ASSERT_TRUE(tank->gunControll);
    }
    const auto controller = tank->controller.As<Game::Vehicle::TankController>();
    {
        SCOPED_TRACE("D spins it to the right on the spot");
        const float heading = Heading(*tank);
        const Vector3 at = tank->transform().position();
        run.RunUntil(19.4);
        EXPECT_GT(Heading(*tank) - heading, 20.0f);
        EXPECT_LT(Vector3::Distance(tank->transform().position(), at), 1.0f);
    }
    {
        SCOPED_TRACE("W drives it ahead, S brakes it and then reverses it");
        const Vector3 at = tank->transform().position();
        run.RunUntil(22.5);
        EXPECT_GT(Vector3::Dot(tank->transform().position() - at, tank->transform().forward()), 10.0f);
        run.RunUntil(25.9);
        EXPECT_TRUE(controller->Reversing());
        EXPECT_LT(Vector3::Dot(tank->MainRigidbody()->velocity(), tank->transform().forward()), -2.0f);
    }
    {
        SCOPED_TRACE("F fires one shell, and the gun reloads");
        const auto cannon = tank->gunControll->TankWeapon();
        EXPECT_FALSE(cannon->IsRecharging);
        run.RunUntil(26.8);
        EXPECT_TRUE(cannon->IsRecharging);
    }
    {
        SCOPED_TRACE("the use key puts the body out beside the tank, shown again");
        run.RunUntil(29.5);
        EXPECT_FALSE(interactions.inVehicle);
        EXPECT_TRUE(GameSceneRun::Body()->rootModel->activeSelf());
        EXPECT_FALSE(tank->controller);
        // The tank still rolls back a little after the body steps out.
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), tank->transform().position()), 6.0f);
    }
}

}  // namespace
}  // namespace game_test
