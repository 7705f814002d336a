// The police chase played with the desktop keys on the game scene: the humanoid body takes the car park's
// middle car from its driver (a crime) and sits still at the wheel; once the traffic has started, a police
// car comes in from the ring road with its siren on, chases the player, stops beside him and lets its
// officer out to fight, and the siren goes off.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/police/PoliceSiren.h"
#include "game/world/traffic/TrafficManager.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::Autopilot;

// Follows a single police car from the player's crime to the officer standing outside it. The car
// is recognised by its siren: the autopilot whose vehicle carries one is looked up once, when the
// car is on its way, and held from then on. The test then moves the clock through fixed times,
// each block relying on what the one before it found: the player's car, the pilot, its vehicle,
// the driver in the seat and at last the officer.
Ref<Autopilot> PolicePilot() {
    for (const auto& pilot : engine::Object::FindObjectsOfType<Autopilot>()) {
        // A pilot may have no vehicle, so that is tested before the siren is asked for. The first
        // match is returned, and null if no car has a siren.
        if (pilot->Vehicle() && pilot->Vehicle()->GetComponent<Game::Vehicle::PoliceSiren>())
            return pilot;
    }
    return nullptr;
}

// Distance over the ground only, so cars of different heights compare fairly: (0, 2, 0) and (3, 0,
// 4) are 5 apart.
float Horizontal(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
}

TEST(PolicePlaythrough, ACrimeBringsThePoliceCarWhichStopsBesideTheStillPlayerAndLetsItsOfficerOut) {
    GameSceneRun run;
    run.PlayFile("Police.input");
    auto& traffic = Game::Traffic::TrafficManager::Instance();
    {
        SCOPED_TRACE("the body takes the middle car from its driver: a crime");
        run.RunUntil(14.3);
        // The crime shows in two places: the player's standing with the police drops below zero,
        // and the traffic manager holds exactly one star.
        EXPECT_LT(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), 0.0f);
        EXPECT_EQ(traffic.WantedStars(), 1);
    }
    const auto* interactions = Game::Character::PlayerInteractionsManager::Current();
    ASSERT_TRUE(interactions && interactions->LastDrivableVehicle);
    // Kept as the mark against which the police car's stopping distance is measured later.
    const auto playerCar = interactions->LastDrivableVehicle;
    // Declared outside the block because the later ones go on using the pilot found in it. It
    // cannot be looked up before the police car exists.
    Ref<Autopilot> pilot;
    {
        SCOPED_TRACE("the police car comes in from the ring road with its siren on");
        run.RunUntil(15.0);
        pilot = PolicePilot();
        ASSERT_TRUE(pilot);
        const auto police = pilot->Vehicle();
        EXPECT_EQ(traffic.CopVehicleCount(), 1);
        EXPECT_TRUE(pilot->IsWorking());
        EXPECT_TRUE(police->GetComponent<Game::Vehicle::PoliceSiren>()->Working());
        EXPECT_LT(police->transform().position().z, -60.0f) << "still out on the ring road's side";
        EXPECT_EQ(police->GetVehicleStatus()->Faction, Faction::Police);
    }
    const auto police = pilot->Vehicle();
    // Fetched while the officer is still in the car; the NPC that gets out is reached through this
    // driver.
    const auto driver = police->GetComponentInChildren<Game::Vehicle::DummyDriver>(true);
    ASSERT_TRUE(driver);
    {
        SCOPED_TRACE("it stops beside the player, who sits still, and lets its officer out");
        run.RunUntil(19.5);
        // Two signs of the arrival are checked together: the autopilot has stopped working, and it
        // has marked the driver as getting out.
        EXPECT_FALSE(pilot->IsWorking());
        EXPECT_TRUE(pilot->DriverExit);
        // The limit is the autopilot's own setting, so the check follows that setting if it is
        // changed.
        EXPECT_LT(Horizontal(police->transform().position(), playerCar->transform().position()),
                  pilot->MaxDistanceToDrop);
        // Below 1 m/s rather than exactly zero, which leaves room for the last of the rolling or
        // rocking on the wheels.
        EXPECT_LT(police->MainRigidbody()->velocity().magnitude(), 1.0f);
        ASSERT_TRUE(driver->InitedStatusNPC());
    }
    // Held from here on, so the last block looks at the same officer who left this car, not at
    // some other police NPC.
    const auto officer = driver->InitedStatusNPC();
    {
        SCOPED_TRACE("the officer on foot fights; the siren is off");
        run.RunUntil(23.0);
        EXPECT_EQ(officer->Faction, Faction::Police);
        EXPECT_FALSE(officer->IsDead());
        EXPECT_FLOAT_EQ(officer->Health.Current, officer->Health.Max) << "the seat's full health";
        // No parent means that the officer no longer moves along with the car.
        EXPECT_FALSE(officer->transform().parent()) << "out of the car";
        EXPECT_EQ(officer->BaseNPC->CurrentControllerType(), Game::Enemy::BaseNPC::NPCControllerType::Smart);
        EXPECT_FALSE(police->GetComponent<Game::Vehicle::PoliceSiren>()->Working());
        EXPECT_EQ(traffic.CopVehicleCount(), 1) << "the officer on foot holds the police slot";
    }
}

}  // namespace
}  // namespace game_test
