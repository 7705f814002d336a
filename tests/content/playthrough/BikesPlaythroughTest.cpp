// The two-wheelers played with the desktop keys on the game scene: the humanoid body walks to the bicycle,
// pedals it a little on its stamina and gets off; then it walks to the motorbike, whose civilian rider is
// thrown off as the body climbs on, rides it onto the test straight and east along it, brakes to a stop and
// steps off, while the rider gets up, alarmed at the player.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/TwoWheelers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/controllers/BikeController.h"
#include "game/vehicles/controllers/MotorcycleController.h"
#include "game/vehicles/kinds/DrivableBike.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/kinds/DrivableMotorcycle.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;

// Finds a vehicle by its parking spot, so it works only while the vehicle still stands there. The
// distance includes height, and null means that none of that kind is within 1.5 m.
template <class Kind>
engine::Ref<Kind> KindNear(float x) {
    for (const auto& vehicle : engine::Object::FindObjectsOfType<Kind>()) {
        if (Vector3::Distance(vehicle->transform().position(), Vector3(x, 0.0f, content::yard::kTwoWheelersZ)) < 1.5f)
            return vehicle;
    }
    return nullptr;
}

// The rider off its motorbike: the only NPC of the driver's template handed out.
engine::Ref<Game::Enemy::HumanoidNPC> RiderOnFoot() {
    // The true argument matters: the thrown rider is inactive while its ragdoll lies there, and
    // the test must still find it then.
    for (const auto& npc : engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>(true)) {
        // The name is matched by its beginning only; a pool prefab behind the object tells a rider
        // that was handed out from other objects of that name.
        if (npc->gameObject().name().starts_with("CarDriverNPC") &&
            Game::GlobalComponent::PoolManager::Instance().PrefabOf(engine::MakeRef(npc->gameObject())))
            return npc;
    }
    return nullptr;
}

// One continuous ride: the input file plays on a single clock and RunUntil moves to points on it,
// so each block starts from the state the previous one left. Changing a time or the order shifts
// what the later blocks see.
TEST(BikesPlaythrough, TheBodyPedalsTheBicycleThenRidesTheMotorbikeAlongTheStraightAndGetsOff) {
    GameSceneRun run;
    run.PlayFile("Bikes.input");
    run.RunUntil(3.0);
    // Both vehicles are looked up before the body reaches them; once ridden, they are no longer at
    // these spots.
    const auto bicycle = KindNear<Game::Vehicle::DrivableBike>(content::yard::kBicycleX);
    const auto motorbike = KindNear<Game::Vehicle::DrivableMotorcycle>(content::yard::kMotorbikeX);
    ASSERT_TRUE(bicycle) << "at its spot beside the car park";
    ASSERT_TRUE(motorbike) << "at its spot beside the car park";
    auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    const auto body = [] { return GameSceneRun::Body(); };
    // Held separately because the motorbike's own reference is expected to be empty later, while
    // the rider is still asked whether it sits.
    const engine::Ref<Game::Vehicle::DummyDriver> rider = motorbike->DummyDriver;
    {
        SCOPED_TRACE("a civilian sits on the motorbike");
        ASSERT_TRUE(rider);
        EXPECT_TRUE(rider->DriverOnVehicle());
        EXPECT_EQ(motorbike->CurrentDriver, engine::Ref<HitEntity>(rider->DriverStatus));
        // No rider has been handed out yet, which makes finding one later proof that it came off
        // the motorbike.
        EXPECT_FALSE(RiderOnFoot());
    }
    // Taken before the theft, as the baseline for the drop in relations checked after it.
    const float policeBefore = FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police);
    {
        SCOPED_TRACE("walked up to the bicycle, Return seats the body on it");
        run.RunUntil(11.2);
        // Being near is enough to make the bicycle the last drivable vehicle; the body is seated
        // only by the next time point.
        EXPECT_EQ(interactions.LastDrivableVehicle, bicycle.As<Game::Vehicle::DrivableVehicle>());
        run.RunUntil(13.5);
        ASSERT_TRUE(interactions.inVehicle);
        // The cast gives null for a missing controller or one of another kind, so this guards the
        // dereference that follows.
        ASSERT_TRUE(bicycle->controller.As<Game::Vehicle::BikeController>());
        EXPECT_FALSE(bicycle->controller.As<Game::Vehicle::BikeController>()->crashed) << "seated";
    }
    {
        SCOPED_TRACE("W pedals it south on the body's stamina");
        const float stamina = body()->stats.stamina.Current;
        run.RunUntil(14.8);
        EXPECT_GT(bicycle->Speed(), 15.0f);
        // Half a point of slack allows for regeneration: starting from 50, a value of 50.4 passes
        // and 50.5 fails.
        EXPECT_LT(body()->stats.stamina.Current, stamina + 0.5f) << "pedalling spends what the step regenerates";
        // South is towards negative z, so a smaller value means further along the way.
        EXPECT_LT(bicycle->transform().position().z, -31.5f);
        EXPECT_NEAR(bicycle->transform().eulerAngles().z, 0.0f, 1.0f) << "kept upright";
    }
    {
        SCOPED_TRACE("Return gets off; the bicycle rolls to a stop on its own");
        run.RunUntil(16.5);
        EXPECT_FALSE(interactions.inVehicle);
        EXPECT_FALSE(bicycle->controller);
        // A body without a parent is no longer attached to the bicycle, which could otherwise
        // carry it along.
        EXPECT_FALSE(body()->transform().parent());
    }
    {
        SCOPED_TRACE("back to the motorbike: Return mounts it from the side the body stands on");
        run.RunUntil(21.0);
        ASSERT_TRUE(interactions.inVehicle);
        EXPECT_EQ(interactions.LastDrivableVehicle, motorbike.As<Game::Vehicle::DrivableVehicle>());
        ASSERT_TRUE(motorbike->controller.As<Game::Vehicle::MotorcycleController>());
        EXPECT_TRUE(motorbike->RollFrozen());
        EXPECT_FALSE(rider->DriverOnVehicle()) << "the rider is off its seat";
        EXPECT_TRUE(RiderOnFoot());
    }
    {
        SCOPED_TRACE("the rider is thrown off as a ragdoll: the player took the motorbike by force, a crime");
        run.RunUntil(24.0);
        EXPECT_FALSE(motorbike->DummyDriver);
        const auto npc = RiderOnFoot();
        ASSERT_TRUE(npc);
        EXPECT_FALSE(npc->gameObject().activeInHierarchy()) << "lying as its ragdoll";
        EXPECT_LT(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), policeBefore);
    }
    {
        SCOPED_TRACE("W rides it onto the test straight and A turns it east along it, banking into the turn");
        run.RunUntil(25.8);
        // DeltaAngle gives the signed shortest turn from upright, so 350 degrees counts as -10 and
        // 10 as 10; only a lean to the left can exceed 5. It is sampled in mid-turn, since the
        // motorbike is upright again by the next check.
        EXPECT_GT(engine::Mathf::DeltaAngle(0.0f, motorbike->transform().eulerAngles().z), 5.0f) << "leaning left";
        run.RunUntil(27.5);
        const Vector3 at = motorbike->transform().position();
        EXPECT_GT(at.x, 0.0f);
        // The lane check accepts z from -45 to -35.
        EXPECT_NEAR(at.z, -40.0f, 5.0f) << "on the straight's lane";
        EXPECT_GT(motorbike->Speed(), 40.0f);
        // The dot product of two unit vectors is the cosine of the angle between them, so 0.95
        // allows about 18 degrees off due east.
        EXPECT_GT(Vector3::Dot(motorbike->transform().forward(), Vector3::right()), 0.95f) << "heading east";
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, motorbike->transform().eulerAngles().z), 0.0f, 3.0f) << "upright";
    }
    {
        SCOPED_TRACE("S brakes it to a stop on the straight, and Return gets the body off beside it");
        run.RunUntil(29.4);
        // The absolute value keeps a fast roll backwards from passing as a stop.
        EXPECT_LT(std::abs(motorbike->Speed()), 5.0f);
        EXPECT_NEAR(motorbike->transform().position().z, -40.0f, 5.0f);
        run.RunUntil(32.0);
        EXPECT_FALSE(interactions.inVehicle);
        EXPECT_FALSE(motorbike->controller);
        EXPECT_FALSE(body()->transform().parent());
        EXPECT_FALSE(body()->CurrentRagdoll()) << "stepped off, not thrown";
        EXPECT_LT(Vector3::Distance(body()->transform().position(), motorbike->transform().position()), 3.0f);
        // The same cosine measure as for the heading: the motorbike may tilt by about 18 degrees
        // and still count as standing.
        EXPECT_GT(Vector3::Dot(motorbike->transform().up(), Vector3::up()), 0.95f) << "standing";
        // Looked up again, now expecting the same kind of NPC active, where the earlier block
        // found it inactive under its ragdoll.
        const auto npc = RiderOnFoot();
        ASSERT_TRUE(npc);
        EXPECT_TRUE(npc->gameObject().activeInHierarchy()) << "the rider is up again";
        EXPECT_EQ(npc->CurrentControllerType(), Game::Enemy::BaseNPC::NPCControllerType::Smart);
    }
}

}  // namespace
}  // namespace game_test
