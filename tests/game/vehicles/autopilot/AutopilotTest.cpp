#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicles/controllers/SteeringWheels.h"
#include "game/npc/status/DriverStatus.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/vehicles/autopilot/PoliceFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Vehicle::CollisionTrigger;

class Autopilot : public PoliceFixture {
protected:
    // Whether the police driver got out as an NPC.
    bool DriverOut(const Ref<::Game::Vehicle::Autopilot>& pilot) const {
        const auto driver = DriverOf(car);
        return pilot->DriverExit && driver && driver->InitedStatusNPC();
    }
    void Clear(const Ref<::Game::Vehicle::Autopilot>&) {
        Pool().ReturnToPool(Ref<GameObject>(car->gameObject()));
        engine.RunFrames(1);
    }
};

// The police car stops and lets its driver out only for a player who stands within 20 m (horizontally),
// with its driver's door free and its wheels out of deep water; distance alone never ends the chase.
TEST_F(Autopilot, ThePoliceDriverGetsOutOnlyBesideAStillPlayerWithAFreeDoorOnDryLand) {
    struct Case {
        const char* what;
        Vector3 player;
        Vector3 playerVelocity;
        float wallX;
        float waterSurface;
        bool out;
    };
    const Case cases[] = {
        {"standing 19 m away", {0, 0, 19}, {}, 0.0f, -100.0f, true},
        {"standing 19 m away, also 3 m up", {0, 3, 19}, {}, 0.0f, -100.0f, true},
        {"standing 21 m away, at once", {0, 0, 21}, {}, 0.0f, -100.0f, false},
        {"walking at 6 km/h 15 m away", {0, 0, 15}, {0, 0, 6.0f / 3.6f}, 0.0f, -100.0f, false},
        {"standing 19 m away, a wall at the driver's door", {0, 0, 19}, {}, -1.6f, -100.0f, false},
        {"standing 19 m away, the car deep in water", {0, 0, 19}, {}, 0.0f, 2.5f, false},
    };
    float x = -100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 at(x, 0.0f, 0.0f);
        if (c.wallX != 0.0f)
            AddWall(at + Vector3(c.wallX, 1.0f, 0.0f), Vector3(0.4f, 2.0f, 6.0f));
        if (c.waterSurface > -100.0f)
            AddWater(at.x, at.z, c.waterSurface);
        // The car comes in while the player is out of reach, then finds him where the case puts him.
        PlacePlayer(at + Vector3(0.0f, 0.0f, 60.0f), Vector3(0.0f, 0.0f, 3.0f));
        const auto pilot = SpawnPolice(at);
        ASSERT_TRUE(pilot);
        engine.RunFor(0.6f);
        car->MainRigidbody()->SetVelocity(Vector3::zero());
        PlacePlayer(car->transform().position() + c.player, c.playerVelocity);
        engine.RunFor(c.playerVelocity.sqrMagnitude() > 0.0f ? 3.0f : (c.player.z > 20.0f ? 0.2f : 1.5f));
        EXPECT_EQ(DriverOut(pilot), c.out);
        if (c.out) {
            EXPECT_FALSE(pilot->IsWorking()) << "the car stopped for good";
        }
        Clear(pilot);
        x += 40.0f;
    }
}

// Each police car frees its slot exactly once: on its pool return with the driver aboard, at once when the
// driver dies in the seat, and when the let-out driver's NPC goes back to its pool. A second car holds a
// slot throughout, so that freeing one too many shows.
TEST_F(Autopilot, EachPoliceCarFreesItsSlotOnce) {
    PlacePlayer(Vector3(0.0f, 0.0f, 80.0f), Vector3(0.0f, 0.0f, 3.0f));
    const auto other = SpawnPolice(Vector3(60.0f, 0.0f, 0.0f));
    ASSERT_TRUE(other);
    const auto otherCar = car;
    ASSERT_EQ(traffic->CopVehicleCount(), 1);
    {
        SCOPED_TRACE("back to the pool with its driver aboard");
        const auto pilot = SpawnPolice(Vector3(-60.0f, 0.0f, 0.0f));
        EXPECT_EQ(traffic->CopVehicleCount(), 2);
        Clear(pilot);
        EXPECT_EQ(traffic->CopVehicleCount(), 1);
    }
    {
        SCOPED_TRACE("the driver shot dead in the seat");
        const auto pilot = SpawnPolice(Vector3(-60.0f, 0.0f, 0.0f));
        engine.RunFor(0.3f);
        DriverOf(car)->DriverStatus->Die(Ref<HitEntity>(player));
        EXPECT_TRUE(pilot->DriverWasKilled);
        EXPECT_FALSE(pilot->IsWorking());
        EXPECT_EQ(traffic->CopVehicleCount(), 1) << "freed at once";
        engine.RunFor(2.0f);
        pilot->DropPassangers();
        EXPECT_TRUE(pilot->DriverExit) << "a second drop lets nobody out and frees nothing";
        Clear(pilot);
        EXPECT_EQ(traffic->CopVehicleCount(), 1) << "and not again";
    }
    {
        SCOPED_TRACE("the driver let out alive");
        PlacePlayer(Vector3(-60.0f, 0.0f, 19.0f));
        const auto pilot = SpawnPolice(Vector3(-60.0f, 0.0f, 0.0f));
        ASSERT_TRUE(RunUntil([&] { return DriverOut(pilot); }, 2.0f));
        const Ref<GameObject> npc(DriverOf(car)->InitedStatusNPC()->gameObject());
        engine.RunFor(3.5f);
        EXPECT_EQ(traffic->CopVehicleCount(), 2) << "the officer on foot keeps it";
        Clear(pilot);
        EXPECT_EQ(traffic->CopVehicleCount(), 2) << "the car's return frees nothing";
        Pool().ReturnToPool(npc);
        EXPECT_EQ(traffic->CopVehicleCount(), 1);
    }
    EXPECT_EQ(other->Vehicle(), otherCar);
}

// Driving into a wall it cannot pass, the car counts 3 s of slow driving, then backs off for about 2 s with
// its wheels turned away, drives forward for the last second whatever its sensors say, and goes on.
TEST_F(Autopilot, PinnedAgainstAWallItReversesThenDrivesOnForward) {
    AddWall(Vector3(0.0f, 1.5f, 4.0f), Vector3(12.0f, 3.0f, 1.0f));
    PlacePlayer(Vector3(0.0f, 0.0f, 25.0f), Vector3(0.0f, 0.0f, 2.0f));
    const auto pilot = ChasingCar(Vector3::zero());
    ASSERT_TRUE(RunUntil([&] { return pilot->IsStacked(); }, 8.0f)) << "stuck at the wall";
    const float stuckAt = engine::Time::time();
    EXPECT_GT(stuckAt, 3.0f) << "only after 3 s of slow driving";
    const float zAtWall = car->transform().position().z;
    engine.RunFor(1.0f);
    EXPECT_FLOAT_EQ(pilot->LastThrottle(), -1.0f) << "backing off";
    EXPECT_LT(car->transform().position().z, zAtWall - 0.5f);
    ASSERT_TRUE(RunUntil([&] { return pilot->LastThrottle() > 0.0f; }, 2.0f));
    EXPECT_NEAR(engine::Time::time() - stuckAt, 2.0f, 0.3f) << "forward for the last second";
    EXPECT_TRUE(pilot->IsStacked());
    ASSERT_TRUE(RunUntil([&] { return !pilot->IsStacked(); }, 1.5f));
    EXPECT_NEAR(engine::Time::time() - stuckAt, 3.0f, 0.3f);
    EXPECT_TRUE(pilot->IsWorking()) << "and it goes on";
}

// Past 1.2 times the top speed the wheels stay straight rather than turning the other way; a top speed of
// 0 leaves them straight too, with no division by it.
TEST_F(Autopilot, WheelsNeverSteerAgainstTheTurnAndATopSpeedOfZeroLeavesThemStraight) {
    struct Case {
        float maxSpeed;
        float speed;
        bool steers;
    };
    const Case cases[] = {{100.0f, 0.0f, true}, {100.0f, 20.0f, true}, {100.0f, 40.0f, false}, {0.0f, 5.0f, false}};
    float x = -40.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        PlacePlayer(Vector3(x + 25.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 3.0f));
        const auto pilot = ChasingCar(Vector3(x, 0.0f, 0.0f));
        car->MaxSpeed = c.maxSpeed;
        car->MainRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, c.speed));
        engine.RunFrames(1);
        const auto wheel = car->GetComponent<Game::Vehicle::SteeringWheels>()->Wheels.front();
        EXPECT_FALSE(std::isnan(wheel->steerAngle));
        EXPECT_GT(pilot->LastSteer(), 0.0f) << "the target lies to the right";
        if (c.steers)
            EXPECT_GT(wheel->steerAngle, 0.0f);
        else
            EXPECT_FLOAT_EQ(wheel->steerAngle, 0.0f);
        Pool().ReturnToPool(Ref<GameObject>(pilot->gameObject()));
        Pool().ReturnToPool(Ref<GameObject>(car->gameObject()));
        x += 20.0f;
    }
}

// A car the player takes over stops chasing him.
TEST_F(Autopilot, AControllerTakingTheWheelStopsARunningAutopilot) {
    PlacePlayer(Vector3(0.0f, 0.0f, 28.0f), Vector3(0.0f, 0.0f, 3.0f));
    const auto pilot = ChasingCar(Vector3::zero());
    engine.RunFor(0.5f);
    ASSERT_TRUE(pilot->IsWorking());
    car->Drive(nullptr);
    EXPECT_FALSE(pilot->IsWorking());
    const Vector3 at = car->transform().position();
    engine.RunFor(1.0f);
    EXPECT_LT(Vector3::Distance(car->transform().position(), at), 1.0f) << "no push without throttle";
    car->GetOut();
}

// A tour starts at the waypoint nearest to the car; a one-waypoint tour after a longer one starts at its
// only waypoint instead of an index the longer tour left.
TEST_F(Autopilot, ATourStartsAtTheNearestWaypointAndAShorterTourAtItsOwn) {
    PlacePlayer(Vector3(0.0f, 0.0f, 500.0f), Vector3(0.0f, 0.0f, 3.0f));
    std::vector<Ref<engine::Transform>> ring;
    for (const Vector3& at : {Vector3(0, 0, -40), Vector3(40, 0, 0), Vector3(0, 0, 40), Vector3(-40, 0, 0)}) {
        ring.push_back(Ref<engine::Transform>(GameObject::Create("Waypoint")->transform()));
        ring.back()->SetPosition(at);
    }
    car = TakeCar(Vector3(0.0f, 0.0f, 35.0f));
    engine.RunFrames(2);
    const auto pilot = PilotFor(car);
    pilot->InitWaypointTour(ring, car->MainRigidbody());
    EXPECT_EQ(pilot->WaypointIndex(), 2);
    EXPECT_GE(pilot->CruiseVelocity(), car->MaxSpeed * 0.2f - 1e-3f);
    EXPECT_LT(pilot->CruiseVelocity(), car->MaxSpeed * 0.7f);
    pilot->DeInit();
    pilot->InitWaypointTour({ring[0]}, car->MainRigidbody());
    EXPECT_EQ(pilot->WaypointIndex(), 0);
    engine.RunFor(0.5f);
    EXPECT_TRUE(pilot->IsWorking());
}

// What stays in a sensor box counts unless it is a body moving away, or closing in slower than its
// distance less 5 m; a body without a rigid body always counts.
TEST_F(Autopilot, ASensorIgnoresBodiesMovingAwayAndCountsStaticOnes) {
    PlacePlayer(Vector3(0.0f, 0.0f, 500.0f), Vector3(0.0f, 0.0f, 3.0f));
    const auto pilot = ChasingCar(Vector3::zero());
    const auto wall = AddWall(Vector3(0.0f, 1.0f, 6.0f), Vector3(1.0f, 1.0f, 1.0f));
    pilot->OnSensorStay(*wall->GetComponent<engine::physics::BoxCollider>(), CollisionTrigger::Sensor::Left);
    EXPECT_TRUE(pilot->SensorFlag(CollisionTrigger::Sensor::Left));
    pilot->DropSensorsStatus();
    struct Case {
        float otherVelocity;
        bool counts;
    };
    // 10 m ahead: a body counts when it closes in faster than 5 m/s.
    const Case cases[] = {{3.0f, false}, {-4.0f, false}, {-6.0f, true}};
    for (const Case& c : cases) {
        const auto other = TakeCar(Vector3(0.0f, 0.0f, 10.0f));
        other->MainRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, c.otherVelocity));
        pilot->OnSensorStay(*other->GetVehicleStatus()->GetComponent<engine::physics::BoxCollider>(),
                            CollisionTrigger::Sensor::Front);
        EXPECT_EQ(pilot->SensorFlag(CollisionTrigger::Sensor::Front), c.counts) << c.otherVelocity;
        pilot->DropSensorsStatus();
        Pool().ReturnToPool(Ref<GameObject>(other->gameObject()));
    }
}

}  // namespace
}  // namespace game_test
