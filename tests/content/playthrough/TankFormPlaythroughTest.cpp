// The robot's tank form played with the desktop keys on the game scene: the tank robot, reached with the
// body-switch key, turns into its tank with Return, drives it, fires its gun and turns back into the robot.

#include <gtest/gtest.h>

#include "content/templates/TransformerTank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/transformer/Transformer.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/TankController.h"
#include "game/vehicles/guns/TankGunController.h"
#include "game/vehicles/kinds/DrivableTankForTransformer.h"
#include "game/weapons/projectiles/BallisticProjectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using TankForm = PalmoraGame::Vehicle::DrivableTankForTransformer;

// False both for an object that is inactive, itself or through a parent, and for a path that finds
// nothing. A check that something is hidden therefore says little about whether its path is right.
bool Shown(const char* path) {
    const auto object = engine::GameObject::Find(path);
    return object && object->activeInHierarchy();
}

// One run carries through all the blocks, each starting from the state the last one left, so their
// order and their rising times belong together.
TEST(TankFormPlaythrough, TheTankRobotTurnsIntoItsTankDrivesFiresAndTurnsBack) {
    GameSceneRun run;
    run.PlayFile("TankForm.input");
    const auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    run.RunUntil(3.8);
    // Taken only after the body-switch key has been played, so that this is the tank robot and not
    // the body the scene starts with.
    const auto& body = GameSceneRun::Body();
    const Ref<Transformer> transformer = body->GetComponent<Transformer>();
    ASSERT_TRUE(transformer) << body->gameObject().name();
    {
        SCOPED_TRACE("the body-switch key gives the tank robot; Return starts its transformation");
        // Comparing with the registered template tells this robot from others that also have a
        // transformer.
        EXPECT_EQ(transformer->carPrefab, engine::Templates::Get(content::kTransformerTankTemplate));
        EXPECT_TRUE(transformer->IsTransformating());
        EXPECT_FALSE(interactions.inVehicle);
    }
    // Read while the robot is still transforming, as the place where the tank is expected later.
    const Vector3 stood = body->transform().position();
    run.RunUntil(7.7);
    // These three stop the test on failure, since everything after them works through the tank.
    ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    ASSERT_TRUE(transformer->Car());
    const Ref<TankForm> tank = transformer->Car()->GetComponent<TankForm>();
    ASSERT_TRUE(tank) << transformer->Car()->name();
    {
        SCOPED_TRACE("the tank stands where the robot stood, the player at its controls with its gun");
        EXPECT_LT(Vector3::Distance(tank->transform().position(), stood), 0.5f);
        EXPECT_TRUE(interactions.inVehicle);
        EXPECT_TRUE(tank->controller.As<Game::Vehicle::TankController>());
        ASSERT_TRUE(tank->gunControll);
        EXPECT_TRUE(tank->GetVehicleStatus()->SharesHealth()) << "the tank carries the robot's health";
        EXPECT_FLOAT_EQ(tank->GetVehicleStatus()->HealthStat().Current, body->Health.Current);
        EXPECT_EQ(tank->player, body);
        EXPECT_TRUE(Shown("UI/Canvas/Game/Controls/Tank/Transformation")) << "the tank panel turns it back";
        EXPECT_FALSE(Shown("UI/Canvas/Game/Controls/Tank/GetOutButton"));
    }
    {
        // The way covered is projected on the tank's heading, so reversing counts as negative and
        // sliding sideways as nothing: 4 ahead and 1 aside gives 4.
        SCOPED_TRACE("W drives the tank ahead");
        const Vector3 at = tank->transform().position();
        run.RunUntil(9.4);
        EXPECT_GT(Vector3::Dot(tank->transform().position() - at, tank->transform().forward()), 3.0f);
    }
    {
        SCOPED_TRACE("F fires a shell from its gun, which reloads");
        const auto cannon = tank->gunControll->TankWeapon();
        ASSERT_TRUE(cannon);
        // Ready before the key and recharging half a second later, so the shot must fall between
        // the two checks.
        EXPECT_FALSE(cannon->IsRecharging);
        run.RunUntil(9.9);
        EXPECT_TRUE(cannon->IsRecharging);
        EXPECT_FALSE(engine::Object::FindObjectsOfType<Game::Weapons::BallisticProjectile>().empty());
    }
    run.RunUntil(10.9);
    // Has to be read before Return is played, because by the next check the tank has left the
    // scene, and the robot's place is measured against this point.
    const Vector3 stopped = tank->transform().position();
    {
        SCOPED_TRACE("Return: the tank goes at once and the robot comes out where it stopped");
        run.RunUntil(11.3);
        EXPECT_FALSE(transformer->Car());
        // The transformer has let go of its car by now, but the reference held by the test can
        // still be used, as the tank is switched off and not destroyed.
        EXPECT_FALSE(tank->gameObject().activeInHierarchy()) << "back in its pool";
        EXPECT_FALSE(interactions.inVehicle);
        // The tank is gone well before the change is over: the robot is still transforming here
        // and is only done at the 15.0 check.
        EXPECT_TRUE(transformer->IsTransformating());
        run.RunUntil(15.0);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(transformer->IsTransformating());
        EXPECT_TRUE(transformer->robotModel->activeSelf());
        // The body must stand free in the scene, not hang under another object that would carry it
        // along.
        EXPECT_FALSE(body->transform().parent());
        EXPECT_LT(Vector3::Distance(body->transform().position(), stopped), 1.0f);
        EXPECT_FALSE(body->IsDead());
    }
}

}  // namespace
}  // namespace game_test
