#include "game/vehicles/controllers/MotorcycleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/vehicles/controllers/MotorcicleHandsPositionController.h"
#include "game/vehicles/kinds/MotorcycleSpecific.h"
#include "tests/game/vehicles/TwoWheelerFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableMotorcycle;

class MotorcycleController : public TwoWheelerFixture {
protected:
    Ref<::Game::Vehicle::MotorcycleController> RideMotorbike(float settle = 1.0f) {
        bike = Motorbike();
        Ride(bike, settle);
        return bike ? bike->controller.As<::Game::Vehicle::MotorcycleController>() : nullptr;
    }

    // The body keeps this forward speed, in m/s, for a frame.
    void HoldSpeed(float metresPerSecond) {
        bike->MainRigidbody()->SetVelocity(bike->transform().forward() * metresPerSecond);
        engine.RunFrames(1);
    }

    Ref<DrivableMotorcycle> bike;
};

// The steering softens with speed: at half the top speed it reaches 87.5 % of the steer angle and eases in
// at 87.5 % of the rate; a released stick recentres five times faster.
TEST_F(MotorcycleController, TheSteeringSoftensWithSpeedAndRecentresFaster) {
    const auto moto = RideMotorbike();
    ASSERT_TRUE(moto);
    moto->maxSpeed = 180.0f;
    struct Case {
        float metresPerSecond;
        float share;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{25.0f, 0.875f}}) {
        SCOPED_TRACE(std::to_string(c.metresPerSecond) + " m/s");
        moto->steerInput = 0.0f;
        HoldSpeed(c.metresPerSecond);
        Axis("Horizontal", 1.0f);
        const float before = moto->steerInput;
        HoldSpeed(c.metresPerSecond);
        const float speedShare = 1.0f - 0.25f * std::abs(moto->Speed()) / 180.0f;
        EXPECT_NEAR(speedShare, c.share, 0.01f);
        const float rate = engine::Time::deltaTime() * 4.0f * speedShare;
        EXPECT_NEAR(moto->steerInput, before + (1.0f - before) * rate, 1e-4f);
        EXPECT_NEAR(moto->FrontWheelCollider->steerAngle, moto->SteerAngle * moto->steerInput * speedShare, 0.05f);
        const float held = moto->steerInput;
        Axis("Horizontal", 0.0f);
        HoldSpeed(c.metresPerSecond);
        EXPECT_NEAR(moto->steerInput, held * (1.0f - 5.0f * rate), 2e-3f) << "released";
        HoldSpeed(0.0f);
    }
}

// The throttle and the brakes: pulling back while rolling forward brakes the rear wheel five times harder
// than the front; at a standstill it reverses on a quarter of the torque; released, both wheels hold
// a twenty-fifth of the brake.
TEST_F(MotorcycleController, PullingBackBrakesWhileRollingAndReversesAtRest) {
    const auto moto = RideMotorbike();
    ASSERT_TRUE(moto);
    struct Case {
        const char* name;
        float throttle;
        float metresPerSecond;
        bool braking;
        bool reversing;
        float rearTorque;
        float rearBrake;
    };
    const float t = moto->EngineTorque;
    const float b = moto->Brake;
    const Case cases[] = {
        {"pulling back while rolling", -1.0f, 5.0f, true, false, 0.0f, b},
        {"pulling back at rest", -1.0f, 0.0f, false, true, -0.25f * t, 0.0f},
        {"released", 0.0f, 5.0f, false, false, 0.0f, b / 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Axis("Vertical", c.throttle);
        HoldSpeed(c.metresPerSecond);
        HoldSpeed(c.metresPerSecond);
        EXPECT_EQ(moto->IsBraking(), c.braking);
        EXPECT_EQ(moto->reversing, c.reversing);
        EXPECT_NEAR(moto->RearWheelCollider->motorTorque, c.rearTorque, 1e-3f);
        EXPECT_NEAR(moto->RearWheelCollider->brakeTorque, c.rearBrake, 1e-3f);
        if (c.braking) {
            EXPECT_NEAR(moto->RearWheelCollider->brakeTorque, 5.0f * moto->FrontWheelCollider->brakeTorque, 1e-3f);
        }
        Axis("Vertical", 0.0f);
        HoldSpeed(0.0f);
    }
}

// Banking into a turn: the roll follows the steering towards the turn and stays short of the model's lean.
TEST_F(MotorcycleController, TheBikeBanksIntoItsTurns) {
    const auto moto = RideMotorbike();
    ASSERT_TRUE(moto);
    Axis("Vertical", 1.0f);
    engine.RunFor(2.0f);
    Axis("Horizontal", 1.0f);
    Axis("Vertical", 0.4f);
    engine.RunFor(1.0f);
    const float roll = engine::Mathf::DeltaAngle(0.0f, bike->transform().eulerAngles().z);
    EXPECT_LT(roll, -5.0f) << "leaning right, into the right turn";
    EXPECT_GT(roll, -moto->leanAngle - 1.0f);
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(180.0f, bike->transform().eulerAngles().y)), 10.0f) << "it turned";
    EXPECT_GT(Vector3::Dot(bike->transform().up(), Vector3::up()), 0.8f) << "still upright";
}

// A hit at 15 m/s along the normal, or any contact with both wheels in the air, throws the rider off into
// a ragdoll that gets up; 14.9 on the ground does not. Nothing happens while the rider may not get off.
TEST_F(MotorcycleController, AHardContactThrowsTheRiderOffIntoARagdoll) {
    struct Case {
        float speed;
        bool airborne;
        bool thrown;
    };
    const Case cases[] = {{14.9f, false, false}, {15.0f, false, true}, {-15.0f, false, true}, {1.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.airborne ? " airborne" : ""));
        const auto moto = RideMotorbike(4.0f);
        ASSERT_TRUE(moto);
        ASSERT_TRUE(interactions->IsPossibleGetOut());
        if (c.airborne) {
            bike->MainRigidbody()->isKinematic = true;
            bike->transform().SetPosition(bike->transform().position() + Vector3::up() * 2.0f);
            engine.RunFor(0.1f);
        }
        moto->DropFromSpeed(c.speed);
        engine.RunFor(0.2f);
        EXPECT_EQ(!interactions->inVehicle, c.thrown);
        EXPECT_EQ(static_cast<bool>(Body()->CurrentRagdoll()), c.thrown);
        bike->MainRigidbody()->isKinematic = false;
        if (c.thrown) {
            EXPECT_FALSE(bike->RollFrozen()) << "the motorbike is let go";
        } else {
            interactions->GetOutFromVehicle(false);
        }
        EXPECT_FALSE(bike->controller);
        engine.RunFor(6.0f);
        EXPECT_FALSE(Body()->CurrentRagdoll()) << "up again";
        bike->transform().SetPositionAndRotation(Vector3(content::yard::kMotorbikeX, 0.0f, content::yard::kTwoWheelersZ),
                                                 engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        engine.RunFor(1.0f);
    }
}

// The handlebar's roll is read as a signed angle from straight: with straight near the wrap of 0..360, a
// turn to the left still bends the arms to the left pose.
TEST_F(MotorcycleController, TheArmsFollowTheHandlebarsSignedTurn) {
    using Hands = Game::Vehicle::MotorcicleHandsPositionController;
    const auto object = engine::GameObject::Create("Hands");
    const Ref<Hands> hands = object->AddComponent<Hands>();
    const auto bar = engine::GameObject::Create("Bar", engine::MakeRef(object->transform()));
    const auto arm = engine::GameObject::Create("Arm", engine::MakeRef(object->transform()));
    hands->SteeringWheel = engine::MakeRef(bar->transform());
    hands->MaxSteeringAngle = 40.0f;
    hands->LeftArm.Upperarm.bone = engine::MakeRef(arm->transform());
    hands->LeftArm.Upperarm.TurnLeftState.Set(Vector3(-80.0f, 0.0f, 0.0f));
    hands->LeftArm.Upperarm.MiddleState.Set(Vector3(-60.0f, 0.0f, 0.0f));
    hands->LeftArm.Upperarm.TurnRightState.Set(Vector3(-40.0f, 0.0f, 0.0f));
    hands->spine.spineTransform = engine::MakeRef(arm->transform());
    struct Case {
        float zero;
        float roll;
        float share;
        float armPitch;
    };
    const Case cases[] = {
        {350.0f, 330.0f, -0.5f, -70.0f},  // left of straight, across nothing
        {350.0f, 10.0f, 0.5f, -50.0f},    // right of straight, across the wrap
        {5.0f, 345.0f, -0.5f, -70.0f},    // left of straight, across the wrap
        {0.0f, 40.0f, 1.0f, -40.0f},      // full right
        {0.0f, 300.0f, -1.0f, -80.0f},    // past full left
    };
    hands->spine.spineTransform = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zero) + " / " + std::to_string(c.roll));
        hands->ZeroSteeringAngle = c.zero;
        bar->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, c.roll));
        EXPECT_NEAR(hands->SteeringShare(), c.share, 1e-3f);
        engine.RunFrames(1);
        const Vector3 pose = arm->transform().localEulerAngles();
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, pose.x), c.armPitch, 0.5f);
    }
}

// A hundred rides on and off leave the controllers and seat statuses as many as they were, and no seat
// status out of its pool.
TEST_F(MotorcycleController, AHundredRidesLeaveThePoolsAndListenersFlat) {
    using Game::Enemy::DriverStatus;
    bike = Motorbike();
    ASSERT_TRUE(bike);
    interactions->tweakTimeOut = 0.0f;
    Ride(bike, 1.0f);
    interactions->GetOutFromVehicle(false);
    engine.RunFor(0.5f);
    const auto made = [] {
        return std::pair{engine::Object::FindObjectsOfType<::Game::Vehicle::MotorcycleController>(true).size(),
                         engine::Object::FindObjectsOfType<Game::Vehicle::MotorcycleSpecific>(true).size()};
    };
    const auto before = made();
    for (int ride = 0; ride < 100; ++ride) {
        Ride(bike, 0.6f);
        ASSERT_TRUE(interactions->inVehicle) << ride;
        ASSERT_TRUE(bike->controller) << ride;
        interactions->GetOutFromVehicle(false);
        engine.RunFor(0.2f);
        ASSERT_FALSE(interactions->inVehicle) << ride;
        ASSERT_FALSE(bike->controller) << ride;
    }
    EXPECT_EQ(made(), before);
    EXPECT_TRUE(bike->RollFrozen()) << "stepped off at rest: the roll stays held";
}

}  // namespace
}  // namespace game_test
