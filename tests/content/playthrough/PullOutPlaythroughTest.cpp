// Car C of the car park taken from its NPC driver with the get-in key on the game scene: the body walks to
// the driver's door and takes the wheel, the driver is pulled out onto the pull-out point, alarmed at the
// player, who has committed a crime, and the car drives off.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/world/traffic/TrafficManager.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableVehicle;

// Follows the car and its driver through a forced change of seats. The car is known only by where
// it is parked, so it has to be looked up before it moves, and the test holds on to it afterwards.
// The driver is first an object in the seat and later an NPC on foot, which DriverOnFoot finds
// once it has been handed out of the pool. The checks then bracket the climb out in time and end
// with the car driven away from the driver.
Ref<DrivableVehicle> CarC() {
    for (const auto& car : engine::Object::FindObjectsOfType<DrivableVehicle>()) {
        if (Vector3::Distance(car->transform().position(), Vector3(0.0f, 0.0f, -30.0f)) < 1.5f)
            return car;
    }
    return nullptr;
}

// The driver out of its car: the only NPC of the driver's template handed out.
Ref<Game::Enemy::HumanoidNPC> DriverOnFoot() {
    for (const auto& npc : engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>()) {
        // The name alone would also match spares of the same template. PrefabOf gives a result
        // only for an object that is handed out, which leaves those out.
        if (npc->gameObject().name().starts_with("CarDriverNPC") &&
            Game::GlobalComponent::PoolManager::Instance().PrefabOf(engine::MakeRef(npc->gameObject())))
            return npc;
    }
    return nullptr;
}

TEST(PullOutPlaythrough, ReturnTakesCarCFromItsDriverWhoIsPulledOutAlarmedAndTheCarDrivesOff) {
    GameSceneRun run;
    run.PlayFile("PullOut.input");
    // Early enough for the car to be still in its place: at (0, 0.5, -30.5) it is about 0.7 m from
    // the expected point and is found, while 1.5 m or more would give null.
    run.RunUntil(0.5);
    const Ref<DrivableVehicle> car = CarC();
    ASSERT_TRUE(car);
    const Ref<Game::Vehicle::DummyDriver> driver = car->DummyDriver;
    {
        SCOPED_TRACE("a civilian sits at car C's wheel");
        ASSERT_TRUE(driver);
        EXPECT_TRUE(driver->HaveDriver());
        EXPECT_EQ(car->CurrentDriver, Ref<HitEntity>(driver->DriverStatus));
        EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::Civilian);
        // Nobody of this template is on foot yet, so the NPC found later has to be the one from
        // this car.
        EXPECT_FALSE(DriverOnFoot());
    }
    auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    const auto& traffic = Game::Traffic::TrafficManager::Instance();
    // Read before the crime, so the later check asks only for a drop and does not depend on the
    // starting value.
    const float policeBefore = FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police);
    Ref<Game::Enemy::HumanoidNPC> npc;
    {
        SCOPED_TRACE("Return: the body walks to the door and takes the wheel at the pull-out door");
        run.RunUntil(11.5);
        ASSERT_TRUE(interactions.inVehicle);
        EXPECT_EQ(interactions.LastDrivableVehicle, car);
        EXPECT_TRUE(interactions.ForceEnter());
        EXPECT_TRUE(car->controller);
        // The seat holds someone other than the old driver's status. Both sides are compared as
        // HitEntity references, the type in which the car keeps its driver.
        EXPECT_NE(car->CurrentDriver, Ref<HitEntity>(driver->DriverStatus)) << "the player's seat";
        npc = DriverOnFoot();
        ASSERT_TRUE(npc) << "the driver is an NPC now, climbing out";
        EXPECT_FALSE(driver->HaveDriver());
        // A kinematic body is not moved by forces or collisions, so physics cannot push the driver
        // about during the climb. The flag going off later is the sign that the NPC stands on its
        // own.
        EXPECT_TRUE(npc->NPCRigidbody->isKinematic);
        // The driver must be within 0.3 m of the third entry point (index 2), which is the
        // pull-out point here.
        EXPECT_LT(Vector3::Distance(npc->transform().position(),
                                    car->VehiclePoints.EnterFromPositions[2]->position()), 0.3f);
    }
    {
        SCOPED_TRACE("after the car's forced get-out time the driver stands free, alarmed: a crime");
        // The two samples bracket the release: still kinematic at 13.5 and free at 14.3, so the
        // climb has to end between them.
        run.RunUntil(13.5);
        EXPECT_TRUE(npc->NPCRigidbody->isKinematic) << "still climbing out";
        run.RunUntil(14.3);
        EXPECT_FALSE(npc->NPCRigidbody->isKinematic);
        EXPECT_FALSE(npc->transform().parent());
        // The controller in charge is the Smart one, while the quiet type is Pedestrian, so the
        // alarm shows as a difference between the two.
        EXPECT_EQ(npc->CurrentControllerType(), Game::Enemy::BaseNPC::NPCControllerType::Smart);
        EXPECT_EQ(npc->QuietControllerType, Game::Enemy::BaseNPC::NPCControllerType::Pedestrian);
        EXPECT_LT(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), policeBefore);
        EXPECT_EQ(traffic.PedestrianCount(), 1);
        // The car has dropped its link to the driver object, but the test's own reference still
        // reaches it, which the next check needs to ask the pool about it.
        EXPECT_FALSE(car->DummyDriver);
        EXPECT_FALSE(Game::GlobalComponent::PoolManager::Instance().PrefabOf(engine::MakeRef(driver->gameObject())))
            << "the driver object is back in its pool";
    }
    {
        SCOPED_TRACE("W drives the car off south, the player at its wheel");
        run.RunUntil(17.5);
        EXPECT_TRUE(interactions.inVehicle);
        // South is towards negative z. The car was parked at about -30, so passing -33 takes a
        // drive of roughly three metres.
        EXPECT_LT(car->transform().position().z, -33.0f);
        // The driver has stayed behind, neither dragged along nor still fixed to the car.
        EXPECT_GT(Vector3::Distance(npc->transform().position(), car->transform().position()), 3.0f);
    }
}

}  // namespace
}  // namespace game_test
