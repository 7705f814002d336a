#include "game/vehicles/controllers/BikeController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "content/settings/Layers.h"
#include "content/templates/TwoWheelers.h"
#include "game/vehicles/controllers/BikeAnimatorController.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/controllers/BikeTrigger.h"
#include "game/vehicles/controllers/SteeringWheels.h"
#include "tests/game/vehicles/TwoWheelerFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableBike;

class BikeController : public TwoWheelerFixture {
protected:
    Ref<::Game::Vehicle::BikeController> RideBicycle(float settle = 1.5f) {
        bike = Bicycle();
        Ride(bike, settle);
        return bike ? bike->controller.As<::Game::Vehicle::BikeController>() : nullptr;
    }

    Game::Character::Stats::CharacterStat& Stamina() const { return Body()->stats.stamina; }

    Ref<DrivableBike> bike;
};

// Seated, the bicycle first ignores the pedals while the rider mounts; "Sit" ends the mounting.
TEST_F(BikeController, RightAfterMountingThePedalsAreIgnoredUntilTheRiderSits) {
    const auto controller = RideBicycle(0.1f);
    ASSERT_TRUE(controller);
    Axis("Vertical", 1.0f);
    engine.RunFor(0.3f);
    EXPECT_TRUE(controller->crashed);
    EXPECT_EQ(controller->MotorInput, 0.0f);
    EXPECT_FALSE(bike->animator()->GetBool("Sit"));
    engine.RunFor(1.0f);
    EXPECT_FALSE(controller->crashed);
    EXPECT_TRUE(bike->animator()->GetBool("Sit"));
    EXPECT_EQ(controller->MotorInput, 1.0f);
    EXPECT_EQ(bike->animator()->GetInteger("Direction"), 1) << "full throttle";
    EXPECT_GT(controller->Speed, 5.0f);
    Axis("Vertical", 0.5f);
    engine.RunFor(0.1f);
    EXPECT_EQ(bike->animator()->GetInteger("Direction"), 0) << "half throttle";
    EXPECT_EQ(Body()->transform().parent().Get(), &bike->transform());
    EXPECT_TRUE(interactions->SkeletonOfCharacter()->IsChildOf(bike->transform())) << "the bicycle moves the rider";
}

// Each control of the bicycle: pedalling on stamina, an exhausted rider, reversing at rest, braking while
// rolling, coasting, and the hop, which needs the rear wheel on the ground and takes 3 stamina, never below 0.
TEST_F(BikeController, TheControlsPedalOnStaminaReverseBrakeAndHop) {
    const auto controller = RideBicycle();
    ASSERT_TRUE(controller);
    Game::Character::Stats::CharacterStat& stamina = Stamina();
    struct Case {
        const char* name;
        float stamina;
        float throttle;
        float rollForward;
        bool pedals;
        bool reversing;
        bool braking;
    };
    const Case cases[] = {
        {"fresh rider pedals", 50.0f, 1.0f, 0.0f, true, false, false},
        {"exhausted rider cannot pedal", 5.0f, 1.0f, 0.0f, false, false, false},
        {"pulling back at rest reverses", 50.0f, -1.0f, 0.0f, false, true, false},
        {"pulling back while rolling brakes", 50.0f, -1.0f, 5.0f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stamina.Set(c.stamina);
        const Ref<engine::physics::Rigidbody> body = bike->MainRigidbody();
        body->SetVelocity(bike->transform().forward() * c.rollForward);
        Axis("Vertical", c.throttle);
        engine.RunFrames(1);
        EXPECT_EQ(controller->MotorInput > 0.0f, c.pedals);
        EXPECT_EQ(controller->reversing, c.reversing);
        EXPECT_EQ(controller->brakingNow, c.braking);
        if (c.pedals) {
            EXPECT_FLOAT_EQ(controller->RearWheelCollider->motorTorque, controller->EngineTorque);
        }
        if (c.reversing) {
            EXPECT_FLOAT_EQ(controller->RearWheelCollider->motorTorque, -controller->EngineTorque / 5.0f);
        }
        if (c.braking) {
            EXPECT_FLOAT_EQ(controller->RearWheelCollider->brakeTorque, 5.0f * controller->FrontWheelCollider->brakeTorque);
            EXPECT_FLOAT_EQ(controller->RearWheelCollider->brakeTorque, controller->Brake);
        }
        Axis("Vertical", 0.0f);
        body->SetVelocity(Vector3::zero());
        engine.RunFor(0.3f);
        EXPECT_FLOAT_EQ(controller->RearWheelCollider->brakeTorque, controller->Brake / 25.0f) << "coasting";
    }
    {
        // 50 physics steps and 60 frames a second: the steps regenerate while pedalling, the frames spend.
        SCOPED_TRACE("pedalling spends a stamina a second against the physics step's regeneration");
        const float regen = stamina.RegenPerSecond;
        stamina.Set(50.0f);
        Axis("Vertical", 1.0f);
        engine.RunFor(2.0f);
        EXPECT_NEAR(stamina.Current, 50.0f + 2.0f * (regen - 1.0f), 0.1f);
        Axis("Vertical", 0.0f);
        stamina.Set(50.0f);
        engine.RunFor(2.0f);
        EXPECT_NEAR(stamina.Current, 50.0f + 2.0f * regen * (1.0f + 60.0f * 0.02f), 0.1f)
            << "coasting regenerates in each frame too";
    }
    {
        SCOPED_TRACE("the hop");
        engine.RunFor(1.0f);
        stamina.Set(2.0f);
        const float y = bike->transform().position().y;
        controller->Jump();
        EXPECT_EQ(stamina.Current, 0.0f) << "clamped at 0";
        engine.RunFor(0.2f);
        EXPECT_GT(bike->transform().position().y, y + 0.3f);
        EXPECT_FALSE(controller->RearWheelCollider->isGrounded());
        stamina.Set(20.0f);
        controller->Jump();
        EXPECT_EQ(stamina.Current, 20.0f) << "no hop in the air";
    }
}

// Contacts throw the rider off from 14.8 m/s along the normal, or any contact with both wheels in the air; the
// rider lands as a ragdoll that gets up, and the bicycle is left on its own.
TEST_F(BikeController, AHardContactThrowsTheRiderOffAsARagdoll) {
    struct Case {
        float speed;
        bool airborne;
        bool thrown;
    };
    const Case cases[] = {{14.7f, false, false}, {-14.8f, false, true}, {14.8f, false, true}, {1.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.airborne ? " airborne" : ""));
        const auto controller = RideBicycle();
        ASSERT_TRUE(controller);
        if (c.airborne) {
            bike->MainRigidbody()->isKinematic = true;
            bike->transform().SetPosition(bike->transform().position() + Vector3::up() * 2.0f);
            engine.RunFor(0.1f);
        }
        controller->DropFromSpeed(c.speed);
        engine.RunFor(0.2f);
        EXPECT_EQ(!interactions->inVehicle, c.thrown);
        EXPECT_EQ(static_cast<bool>(Body()->CurrentRagdoll()), c.thrown);
        bike->MainRigidbody()->isKinematic = false;
        if (!c.thrown) {
            interactions->GetOutFromVehicle(false);
        }
        EXPECT_FALSE(bike->controller);
        EXPECT_FALSE(bike->RollFrozen());
        engine.RunFor(6.0f) ;
        EXPECT_FALSE(Body()->CurrentRagdoll()) << "up again";
        bike->transform().SetPositionAndRotation(Vector3(content::yard::kBicycleX, 0.0f, content::yard::kTwoWheelersZ),
                                                 engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        engine.RunFor(1.0f);
    }
}

// A prop in the bicycle's front trigger throws the rider off; the ground under a bank does not, as the
// trigger keeps to the sensors' layer.
TEST_F(BikeController, AnObstacleInTheFrontTriggerThrowsTheRiderOff) {
    const auto controller = RideBicycle();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(bike->BikeTrigger->enabled());
    const Vector3 ahead = bike->transform().position() + bike->transform().forward() * 3.0f;
    const auto prop = engine::GameObject::Create("Crate");
    prop->SetLayer(content::layers::SmallDynamic);
    prop->transform().SetPosition(ahead + Vector3::up() * 0.8f);
    prop->AddComponent<engine::physics::BoxCollider>()->size = Vector3(2.0f, 1.6f, 0.4f);
    Axis("Vertical", 1.0f);
    engine.RunFor(3.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_TRUE(Body()->CurrentRagdoll());
    EXPECT_FALSE(bike->BikeTrigger->enabled()) << "off with the rider";
}

TEST_F(BikeController, ABicycleWithoutItsRearWheelIsReportedByName) {
    bike = Bicycle();
    ASSERT_TRUE(bike);
    const Ref<engine::GameObject> rear = engine::MakeRef(bike->Wheels->transform().Find("Wheel Rear")->gameObject());
    engine::Object::DestroyImmediate(rear->GetComponent<engine::physics::WheelCollider>());
    const auto controller = engine::Templates::Get(content::kBikeControllerTemplate);
    bike->ChangeSubstrate(false);
    const auto instance = Pool().GetFromPool(controller)->GetComponent<Game::Vehicle::BikeController>();
    try {
        instance->Init(bike);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), bike->gameObject().name() + " BikeController is missing RearWheelCollider");
    }
    EXPECT_FALSE(instance->IsInitialized);
}

// A bicycle whose status died where it stands (no blast to take it back to its pool) is whole again when
// it is next ridden: a bicycle sets up no status when it comes out of its pool.
TEST_F(BikeController, ABicycleWithADeadStatusIsWholeAgainWhenRidden) {
    bike = Bicycle();
    ASSERT_TRUE(bike);
    const Ref<Game::Vehicle::VehicleStatus> status = bike->GetVehicleStatus();
    status->Explosion = nullptr;
    status->Die();
    engine.RunFor(0.5f);
    ASSERT_TRUE(status->IsDead());
    Ride(bike);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_FALSE(status->IsDead());
    EXPECT_FLOAT_EQ(status->Health.Current, status->Health.Max);
}

// A hundred rides on and off leave the controllers' and seat statuses' pools and the seat status's listeners
// as they were.
TEST_F(BikeController, AHundredRidesLeaveThePoolsAndListenersFlat) {
    using Game::Enemy::DriverStatus;
    bike = Bicycle();
    ASSERT_TRUE(bike);
    Ride(bike, 1.0f);
    interactions->GetOutFromVehicle(false);
    engine.RunFor(0.5f);
    // The rides' own seat statuses: the NPC drivers' seats top their pool up on the pool's own schedule.
    const auto made = [this] {
        const std::string seat = Body()->DriverStatusPrefab->name() + "(Clone)";
        size_t seats = 0;
        for (const auto& status : engine::Object::FindObjectsOfType<DriverStatus>(true))
            seats += status->gameObject().name() == seat ? 1 : 0;
        return std::pair{engine::Object::FindObjectsOfType<::Game::Vehicle::BikeController>(true).size(), seats};
    };
    const auto before = made();
    // Car C's NPC driver keeps a seat status of its own.
    const size_t seats = engine::Object::FindObjectsOfType<DriverStatus>().size();
    for (int ride = 0; ride < 100; ++ride) {
        Ride(bike, 0.8f);
        ASSERT_TRUE(interactions->inVehicle) << ride;
        ASSERT_TRUE(Body()->InitiatedDriverStatus);
        EXPECT_EQ(Body()->InitiatedDriverStatus->DamageEvent.size(), 1u);
        interactions->GetOutFromVehicle(false);
        engine.RunFor(0.2f);
        ASSERT_FALSE(interactions->inVehicle) << ride;
        ASSERT_EQ(engine::Object::FindObjectsOfType<DriverStatus>().size(), seats) << ride << ": the seat went back";
    }
    EXPECT_EQ(made(), before);
    EXPECT_FALSE(Body()->transform().parent());
    EXPECT_FALSE(interactions->SkeletonOfCharacter()->IsChildOf(bike->transform())) << "the skeleton is the body's";
}

}  // namespace
}  // namespace game_test
