#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "game/character/player/Player.h"
#include "game/vehicles/CarSpecific.h"
#include "game/world/traffic/TrafficDriver.h"
#include "tests/game/vehicles/VehicleFixture.h"
#include "tests/support/Contacts.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class DrivableVehicle : public VehicleFixture {
protected:
    static float HealthOf(const Ref<::Game::Vehicle::DrivableVehicle>& car) {
        return car->GetVehicleStatus()->Health.Current;
    }
    static Ref<GameObject> StatusObjectOf(const Ref<::Game::Vehicle::DrivableVehicle>& car) {
        return engine::MakeRef(car->GetVehicleStatus()->gameObject());
    }
    // The instances of the part that the pool has out.
    template <class T>
    static int InUse() {
        int count = 0;
        for (const auto& part : engine::Object::FindObjectsOfType<T>(true))
            if (Pool().PrefabOf(engine::MakeRef(part->gameObject())))
                ++count;
        return count;
    }
};

// Damage grows with the impact speed from SpeedForImpact (7 m/s) up; a contact whose bodies move apart deals
// none rather than healing.
TEST_F(DrivableVehicle, AContactWithAWallDamagesTheCarFromSevenMetresASecond) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    const Ref<GameObject> wall = AddWall(Vector3(0.0f, 1.0f, 5.0f), Vector3(4.0f, 2.0f, 0.5f));
    engine.RunFor(0.1f);
    struct Case {
        float speed;
        float damage;
    };
    const Case cases[] = {{6.9f, 0.0f}, {7.0f, 70.0f}, {12.5f, 125.0f}, {-10.0f, 0.0f}, {30.0f, 300.0f}};
    for (const Case& c : cases) {
        const float before = HealthOf(car);
        car->OnContact(test_support::Contact(Vector3(0.0f, 0.0f, -c.speed), Vector3(0.0f, 0.0f, -1.0f), wall));
        EXPECT_NEAR(before - HealthOf(car), c.damage, 1e-3f) << c.speed;
    }
}

// Into the crash wall under its own power: the faster run costs more.
TEST_F(DrivableVehicle, DrivingIntoAWallCostsMoreTheFasterTheCarGoes) {
    const auto crash = [this](float x, float speed) {
        const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(x, 0.0f, 0.0f));
        AddWall(Vector3(x, 1.5f, 6.0f), Vector3(4.0f, 3.0f, 0.5f));
        engine.RunFor(0.3f);
        car->Drive(nullptr);
        engine.RunFor(0.3f);
        car->MainRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, speed));
        engine.RunFor(1.0f);
        const float lost = car->GetVehicleStatus()->Health.Max - HealthOf(car);
        car->GetOut();
        return lost;
    };
    const float slow = crash(-20.0f, 5.0f);
    const float fast = crash(20.0f, 15.0f);
    EXPECT_EQ(slow, 0.0f);
    EXPECT_GT(fast, 70.0f);
}

// Between two cars each loses what the other's contact reports, and neither hurts itself on the other.
TEST_F(DrivableVehicle, TwoCarsEachLoseWhatTheOthersContactReports) {
    const Ref<::Game::Vehicle::DrivableVehicle> a = TakeCar(Vector3(-5.0f, 0.0f, 0.0f));
    const Ref<::Game::Vehicle::DrivableVehicle> b = TakeCar(Vector3(5.0f, 0.0f, 0.0f));
    engine.RunFor(0.1f);
    a->OnContact(test_support::Contact(Vector3(-10.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), StatusObjectOf(b)));
    EXPECT_EQ(HealthOf(a), 1000.0f);
    EXPECT_EQ(HealthOf(b), 900.0f);
    b->OnContact(test_support::Contact(Vector3(8.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), StatusObjectOf(a)));
    EXPECT_EQ(HealthOf(a), 920.0f);
    EXPECT_EQ(HealthOf(b), 900.0f);

    // And on their own: head on at 10 m/s each, both are hurt.
    const Ref<::Game::Vehicle::DrivableVehicle> c = TakeCar(Vector3(-6.0f, 0.0f, 40.0f));
    const Ref<::Game::Vehicle::DrivableVehicle> d = TakeCar(Vector3(6.0f, 0.0f, 40.0f));
    engine.RunFor(0.3f);
    c->MainRigidbody()->SetVelocity(Vector3(10.0f, 0.0f, 0.0f));
    d->MainRigidbody()->SetVelocity(Vector3(-10.0f, 0.0f, 0.0f));
    engine.RunFor(1.0f);
    EXPECT_LT(HealthOf(c), 1000.0f);
    EXPECT_LT(HealthOf(d), 1000.0f);
}

// In and out of a basin: deep in water only while in it and the surface stands more than 0.8 m above the
// origin; the driven car's engine dies there and the warning shows, and on dry land both come back.
TEST_F(DrivableVehicle, TheWaterCheckFollowsTheCarInAndOutOfABasin) {
    AddWater(60.0f, 0.0f, 1.5f);
    const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    engine.RunFor(0.3f);
    car->Drive(nullptr);
    // A player seated: the warning is the player's. Its body stays asleep, as the seated player's does.
    const Ref<GameObject> seated = GameObject::Create("Seated Player");
    seated->SetActive(false);
    car->controller->player = seated->AddComponent<::Game::Character::CharacterController::Player>();
    engine.RunFor(0.6f);
    EXPECT_FALSE(car->DeepInWater);

    car->transform().SetPosition(Vector3(60.0f, 0.0f, 0.0f));
    engine.RunFor(0.6f);
    EXPECT_TRUE(car->DeepInWater);
    EXPECT_FLOAT_EQ(car->WaterDepth(), 1.5f);
    EXPECT_FALSE(car->controller->engineEnabled);
    EXPECT_TRUE(indicator->IsActive());

    car->transform().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    engine.RunFor(0.6f);
    EXPECT_FALSE(car->DeepInWater);
    EXPECT_EQ(car->WaterDepth(), -1000.0f);
    EXPECT_TRUE(car->controller->engineEnabled);
    EXPECT_FALSE(indicator->IsActive());

    // Left in the water, the warning goes with the driver.
    car->transform().SetPosition(Vector3(60.0f, 0.0f, 0.0f));
    engine.RunFor(0.6f);
    EXPECT_TRUE(indicator->IsActive());
    car->GetOut();
    engine.RunFor(2.0f);
    EXPECT_FALSE(indicator->IsActive());
}

TEST_F(DrivableVehicle, ShallowWaterIsNotDeep) {
    AddWater(0.0f, 0.0f, 0.75f);
    const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    engine.RunFor(1.0f);
    EXPECT_FALSE(car->DeepInWater);
    EXPECT_FLOAT_EQ(car->WaterDepth(), 0.75f);
}

// A hundred drives and get-outs: one controller and one interior out at a time, each back in its pool once
// the door has shut, and the pools never grow past the two instances they start with.
TEST_F(DrivableVehicle, AHundredDrivesLeaveThePoolsAsTheyWere) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    engine.RunFor(0.5f);
    for (int i = 0; i < 100; ++i) {
        car->Drive(nullptr);
        engine.RunFor(0.2f);
        ASSERT_EQ(InUse<::Game::Vehicle::CarController>(), 1) << i;
        ASSERT_EQ(InUse<::Game::Vehicle::CarSpecific>(), 1) << i;
        car->GetOut();
        engine.RunFor(1.6f);
        ASSERT_EQ(InUse<::Game::Vehicle::CarController>(), 0) << i;
        ASSERT_EQ(InUse<::Game::Vehicle::CarSpecific>(), 0) << i;
        ASSERT_TRUE(car->VehicleSubstrateColider->activeSelf()) << i;
    }
    EXPECT_LE(static_cast<int>(engine::Object::FindObjectsOfType<::Game::Vehicle::CarController>(true).size()), 2);
}

// Taken back while someone drives (or a door still shuts): the controller goes back with it, and the car
// comes out of its pool parked.
TEST_F(DrivableVehicle, ReturningACarInUseReturnsItsController) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    engine.RunFor(0.3f);
    car->Drive(nullptr);
    engine.RunFor(0.3f);
    ASSERT_TRUE(Pool().ReturnToPool(engine::MakeRef(car->gameObject())));
    EXPECT_EQ(InUse<::Game::Vehicle::CarController>(), 0);
    EXPECT_FALSE(car->controller);

    const Ref<::Game::Vehicle::DrivableVehicle> again = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    engine.RunFor(0.3f);
    again->Drive(nullptr);
    engine.RunFor(0.3f);
    again->GetOut();
    ASSERT_TRUE(Pool().ReturnToPool(engine::MakeRef(again->gameObject())));
    EXPECT_EQ(InUse<::Game::Vehicle::CarController>(), 0);
    EXPECT_FALSE(again->OldController());
    engine.RunFor(2.0f);
    EXPECT_EQ(InUse<::Game::Vehicle::CarController>(), 0);
}

// The 10 s check returns a car standing outside the active sectors unless a traffic driver drives it.
TEST_F(DrivableVehicle, TheTenSecondCheckCollectsACarOutsideTheActiveSectors) {
    const Ref<::Game::Vehicle::DrivableVehicle> near = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    const Ref<::Game::Vehicle::DrivableVehicle> far = TakeCar(Vector3(-180.0f, 0.0f, -180.0f));
    const Ref<::Game::Vehicle::DrivableVehicle> traffic = TakeCar(Vector3(180.0f, 0.0f, 180.0f));
    GameObject::Create("Traffic Driver", engine::MakeRef(traffic->transform()))
        ->AddComponent<::Game::Traffic::TrafficDriver>();
    ASSERT_FALSE(::Game::GlobalComponent::SectorManager::Instance().IsInActiveSector(far->transform().position()));
    engine.RunFor(10.5f);
    EXPECT_TRUE(Pool().PrefabOf(engine::MakeRef(near->gameObject())));
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(far->gameObject())));
    EXPECT_TRUE(Pool().PrefabOf(engine::MakeRef(traffic->gameObject())));
}

// Where a driver steps out: the left (driver's) side when it is free, else the right, else above.
TEST_F(DrivableVehicle, TheExitGoesToTheFirstFreeSide) {
    struct Case {
        bool leftWall;
        bool rightWall;
        bool blocked;
        Vector3 offset;
    };
    const Case cases[] = {{false, false, false, Vector3(-1.5f, 0.0f, 0.0f)},
                          {true, false, true, Vector3(1.5f, 0.0f, 0.0f)},
                          {true, true, true, Vector3(0.0f, 3.0f, 0.0f)}};
    const int mask = 1 << content::layers::SimpleStaticObject;
    float x = -60.0f;
    for (const Case& c : cases) {
        const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(x, 0.0f, 0.0f));
        if (c.leftWall)
            AddWall(Vector3(x - content::kCarHalfWidth - 0.3f - 0.25f, 0.75f, 0.0f), Vector3(0.5f, 1.5f, 6.0f));
        if (c.rightWall)
            AddWall(Vector3(x + content::kCarHalfWidth + 0.3f + 0.25f, 0.75f, 0.0f), Vector3(0.5f, 1.5f, 6.0f));
        x += 30.0f;
        engine.RunFor(0.2f);
        Vector3 offset;
        EXPECT_EQ(car->IsDoorBlockedOffset(mask, nullptr, offset, true), c.blocked) << c.leftWall << c.rightWall;
        EXPECT_LT(Vector3::Distance(offset, c.offset), 1e-3f) << c.leftWall << c.rightWall;
        EXPECT_TRUE(car->PointOnTheLeft(car->transform().position() + car->transform().right() * 2.0f));
    }
}

TEST_F(DrivableVehicle, ACarAtTwentyMetresASecondCannotBeEntered) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(0.0f, 5.0f, 0.0f));
    car->MainRigidbody()->useGravity = false;
    car->MainRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, 19.9f));
    EXPECT_TRUE(car->IsAbleToEnter());
    car->MainRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, 20.0f));
    EXPECT_FALSE(car->IsAbleToEnter());
}

TEST_F(DrivableVehicle, ACarWithoutAControllerTemplateIsRefusedByName) {
    const Ref<GameObject> object = GameObject::Create("Bare Car");
    const auto car = object->AddComponent<::Game::Vehicle::DrivableVehicle>();
    try {
        car->Init();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Bare Car DrivableVehicle is missing VehicleControllerPrefab");
    }
    car->Drive(nullptr);
    EXPECT_FALSE(car->controller);
}

// The body colour is drawn once per car and kept over pool returns; tuning without colours changes nothing.
TEST_F(DrivableVehicle, TheBodyColourIsKeptOverPoolReturns) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    const auto colour = car->BodyRenderers.front()->sharedMaterials().front();
    Pool().ReturnToPool(engine::MakeRef(car->gameObject()));
    const Ref<::Game::Vehicle::DrivableVehicle> again = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(again, car);
    EXPECT_EQ(again->BodyRenderers.front()->sharedMaterials().front(), colour);

    again->BodyMaterials.clear();
    again->ChangeBodyColor(again->BodyRenderers);
    EXPECT_EQ(again->BodyRenderers.front()->sharedMaterials().front(), colour);
}

}  // namespace
}  // namespace game_test
