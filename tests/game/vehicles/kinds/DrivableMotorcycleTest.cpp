#include "game/vehicles/kinds/DrivableMotorcycle.h"

#include <gtest/gtest.h>

#include <string>

#include "content/settings/Layers.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/controllers/MotorcycleController.h"
#include "content/templates/Drivers.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/drivers/VehicleDriverSpawner.h"
#include "game/vehicles/kinds/RollLock.h"
#include "tests/game/vehicles/TwoWheelerFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::RollLock;

class DrivableMotorcycle : public TwoWheelerFixture {
protected:
    static Ref<engine::GameObject> Wall(const Vector3& at) {
        const auto wall = engine::GameObject::Create("Wall");
        wall->SetLayer(content::layers::SimpleStaticObject);
        wall->transform().SetPosition(at);
        wall->AddComponent<engine::physics::BoxCollider>()->size = Vector3(0.3f, 2.0f, 3.0f);
        return wall;
    }
};

// Where a rider steps off: a blocked side sends it to the other side's entry point; only both sides
// blocked count as blocked, with the way out above the motorbike.
TEST_F(DrivableMotorcycle, TheDoorIsBlockedOnlyWhenBothSidesAre) {
    const auto bike = Motorbike();
    ASSERT_TRUE(bike);
    const auto& points = bike->VehiclePoints.EnterFromPositions;
    ASSERT_EQ(points.size(), 2u) << "a motorbike has its two sides only";
    const Ref<engine::Transform> driver = engine::MakeRef(Body()->transform());
    driver->SetPosition(bike->transform().position());
    const Vector3 right = bike->transform().right();
    const int mask = engine::LayerMask::GetMask({"SimpleStaticObject"});
    struct Case {
        const char* name;
        bool leftWall;
        bool rightWall;
        bool blocked;
        int toPoint;  // -1 none, 2 above
    };
    const Case cases[] = {
        {"both free", false, false, false, -1},
        {"left blocked", true, false, false, 0},
        {"right blocked", false, true, false, 1},
        {"both blocked", true, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<engine::GameObject>> walls;
        const Vector3 middle = bike->transform().position() + Vector3::up() * 0.6f;
        if (c.leftWall)
            walls.push_back(Wall(middle - right * 0.8f));
        if (c.rightWall)
            walls.push_back(Wall(middle + right * 0.8f));
        engine.RunFrames(2);
        Vector3 offset;
        EXPECT_EQ(bike->IsDoorBlockedOffset(mask, driver, offset, false), c.blocked);
        const Vector3 expected = c.toPoint < 0    ? Vector3::zero()
                                 : c.toPoint == 2 ? Vector3::up() * bike->ExitUpMinDistance
                                                  : points[static_cast<size_t>(c.toPoint)]->position() - driver->position();
        EXPECT_LT(Vector3::Distance(offset, expected), 1e-3f);
        for (const auto& wall : walls)
            engine::Object::DestroyImmediate(wall);
    }
}

// The roll lock holds the roll about the motorbike's own forward axis while it heads along X, where a
// frozen world Z would block its pitch instead; unlocked, the same push rolls it.
TEST_F(DrivableMotorcycle, TheRollLockHoldsTheRollHeadingAlongXAndLeavesThePitchFree) {
    const auto bike = Motorbike();
    ASSERT_TRUE(bike);
    const Ref<engine::physics::Rigidbody> body = bike->MainRigidbody();
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        bike->transform().SetPositionAndRotation(Vector3(-14.0f, 3.0f, -60.0f), engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        bike->ConstraintsSetup(locked);
        body->useGravity = false;
        for (int step = 0; step < 10; ++step) {
            body->AddRelativeTorque(Vector3(200.0f, 0.0f, 400.0f));
            engine.RunFrames(1);
        }
        const float roll = RollLock::Roll(*body);
        EXPECT_EQ(std::abs(roll) < 0.01f, locked) << roll;
        EXPECT_LT(Vector3::Dot(bike->transform().forward(), Vector3::up()), -0.005f) << "the pitch turned (nose down)";
        EXPECT_GT(Vector3::Dot(bike->transform().forward(), Vector3::right()), 0.9f) << "still heading along X";
        body->useGravity = true;
    }
}

// Getting off: below 7 m/s the motorbike stops and the rider steps off; from 7 the rider jumps off for 0.2 s,
// and from 20 the jump ends as a ragdoll; a jump lets the motorbike go.
TEST_F(DrivableMotorcycle, GettingOffStopsTheBikeOrJumpsOffByTheSpeed) {
    struct Case {
        float speed;
        bool jumps;
        bool ragdoll;
    };
    const Case cases[] = {{6.9f, false, false}, {10.0f, true, false}, {20.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed));
        const auto bike = Motorbike();
        ASSERT_TRUE(bike);
        interactions->tweakTimeOut = 0.0f;
        Ride(bike, 1.0f);
        ASSERT_TRUE(interactions->IsPossibleGetOut());
        const Ref<engine::physics::Rigidbody> body = bike->MainRigidbody();
        body->SetVelocity(bike->transform().forward() * c.speed);
        interactions->GetOutFromVehicle(false);
        EXPECT_FALSE(interactions->inVehicle);
        EXPECT_EQ(Body()->IsJumpingOut(), c.jumps);
        EXPECT_EQ(bike->RollFrozen(), !c.jumps);
        if (!c.jumps) {
            EXPECT_LT(body->velocity().magnitude(), 0.01f) << "stopped";
            for (const auto& wheel : bike->gameObject().GetComponentsInChildren<engine::physics::WheelCollider>(true))
                EXPECT_EQ(wheel->motorTorque, 0.0f);
        }
        engine.RunFor(0.4f);
        EXPECT_FALSE(Body()->IsJumpingOut()) << "0.2 s";
        EXPECT_EQ(static_cast<bool>(Body()->CurrentRagdoll()), c.ragdoll);
        engine.RunFor(6.0f);
        bike->transform().SetPositionAndRotation(Vector3(content::yard::kMotorbikeX, 0.0f, content::yard::kTwoWheelersZ),
                                                 engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        body->SetVelocity(Vector3::zero());
        engine.RunFor(1.0f);
    }
}

// The player's way on: the walk goes to the side the body stands on, a motorbike lying on its side is stood
// up first, and the seat blend ends on the bike.
TEST_F(DrivableMotorcycle, TheUseKeyWalksToTheNearSideStandsTheBikeUpAndMountsIt) {
    const auto bike = Motorbike();
    ASSERT_TRUE(bike);
    // Point 1 lies on the side opposite the motorbike's right axis: +X for a motorbike facing -Z.
    Body()->transform().SetPosition(bike->transform().position() + Vector3(1.8f, 0.0f, 0.0f));
    bike->transform().SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 85.0f));
    engine.RunFor(0.5f);
    ASSERT_EQ(interactions->LastDrivableVehicle, bike.As<Game::Vehicle::DrivableVehicle>());
    PressUse();
    EXPECT_GT(Vector3::Dot(bike->transform().up(), Vector3::up()), 0.99f) << "stood up";
    EXPECT_EQ(Body()->CarToMove, bike->VehiclePoints.EnterFromPositions[1]) << "the near side";
    engine.RunFor(6.0f);
    ASSERT_TRUE(interactions->inVehicle);
    EXPECT_TRUE(bike->controller.As<Game::Vehicle::MotorcycleController>());
    EXPECT_FALSE(interactions->sitInVehicle) << "never on a motorbike";
    EXPECT_TRUE(interactions->IsPossibleGetOut()) << "the seat blend is over";
    PressUse();
    engine.RunFor(3.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(bike->controller);
    EXPECT_FALSE(Body()->transform().parent());
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// An NPC rider seated on the motorbike as the traffic seats one.
class DrivableMotorcycleRider : public TwoWheelerFixture {
protected:
    Ref<Game::Vehicle::DummyDriver> SeatRider() {
        bike = Motorbike();
        return Game::Vehicle::VehicleDriverSpawner::SeatDriver(engine::Templates::Get(content::kCarDriverTemplate),
                                                               bike.As<Game::Vehicle::DrivableVehicle>());
    }

    // Another car, driven by the player's seat, hits the motorbike at `speed` along the normal.
    void HitByPlayersCar(float speed) {
        const Ref<Game::Vehicle::DrivableVehicle> car = carA();
        engine::physics::Collision hit;
        hit.collider = car->GetVehicleStatus()->GetComponent<engine::physics::Collider>();
        hit.gameObject = engine::MakeRef(car->gameObject());
        hit.relativeVelocity = Vector3(0.0f, 0.0f, speed);
        engine::physics::ContactPoint point;
        point.point = bike->transform().position();
        point.normal = Vector3(0.0f, 0.0f, 1.0f);
        hit.contacts.push_back(point);
        bike->OnContact(hit);
    }

    static Ref<Game::Vehicle::DrivableVehicle> carA() {
        for (const auto& car : engine::Object::FindObjectsOfType<Game::Vehicle::DrivableVehicle>()) {
            if (Vector3::Distance(car->transform().position(), Vector3(-6.0f, 0.0f, -30.0f)) < 1.5f)
                return car;
        }
        return nullptr;
    }

    bool RiderOn(const Ref<Game::Vehicle::DummyDriver>& rider) const { return rider && rider->DriverOnVehicle(); }

    Ref<Game::Vehicle::DrivableMotorcycle> bike;
};

// The rider falls off the motorbike: at an impact above 5 m/s (the player counts as the attacker when the
// other vehicle was the player's), when its seat is shot, and when the rope drags the motorbike; not at 5.
TEST_F(DrivableMotorcycleRider, TheRiderFallsOffOnHardImpactsHitsAndTheRope) {
    enum class Cause { Impact, Shot, Rope };
    struct Case {
        const char* name;
        Cause cause;
        float speed;
        bool falls;
    };
    const Case cases[] = {
        {"an impact at 5 m/s", Cause::Impact, 5.0f, false},
        {"an impact at 5.1 m/s", Cause::Impact, 5.1f, true},
        {"a shot in the seat", Cause::Shot, 0.0f, true},
        {"the rope's drag", Cause::Rope, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<Game::Vehicle::DummyDriver> rider = SeatRider();
        ASSERT_TRUE(RiderOn(rider));
        bike->ConstraintsSetup(true);
        engine.RunFor(0.2f);
        const auto car = carA();
        ASSERT_TRUE(car);
        car->CurrentDriver = interactions->Player();
        switch (c.cause) {
            case Cause::Impact: HitByPlayersCar(c.speed); break;
            case Cause::Shot:
                rider->DriverStatus->OnHit(DamageType::Bullet, interactions->Player(), 10.0f, Vector3::zero(),
                                           Vector3::forward(), 0.0f);
                break;
            case Cause::Rope: bike->OnRopeDrag(); break;
        }
        car->CurrentDriver = nullptr;
        EXPECT_EQ(!RiderOn(rider), c.falls);
        EXPECT_EQ(bike->RollFrozen(), !c.falls) << "a motorbike without its rider is let go";
        if (c.falls) {
            EXPECT_FALSE(bike->DummyDriver) << "the rider's seat went back to its pool";
        }
        engine.RunFor(0.5f);
        if (!c.falls)
            rider->InitOutOfVehicle(false, nullptr, false);
        engine.RunFor(4.0f);
    }
}

}  // namespace
}  // namespace game_test
