// The helicopter's flight: the boarding, the rotor's spin-up, the climb, the tilt, the turn after the view,
// the ceiling, and leaving on the ground and in the air.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "game/camera/modes/CameraManager.h"
#include "game/vehicles/guns/HelicopterGunController.h"
#include "game/vehicles/kinds/HelicopterSpecific.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/vehicles/HelicopterFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Pilot = Game::Vehicle::HelicopterController;

class HelicopterController : public HelicopterFixture {
protected:
    static Ref<engine::Transform> CameraTarget() {
        return engine::Object::FindObjectOfType<Game::Character::CameraManager>()->CameraTarget;
    }
    // Where the helicopter's nose points, in degrees about world up.
    static float Heading(const DrivableHelicopter& helicopter) {
        const Vector3 forward = helicopter.transform().forward();
        return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    }
};

// For 5 s after getting in nothing is flown and the camera stays where it was; then the camera takes the
// helicopter and the rotor starts, and the helicopter stays down until the rotor reaches 10, from where it
// lifts only with climb input.
TEST_F(HelicopterController, TheBoardingThenTheRotorDecideWhenItLifts) {
    const Ref<DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    const Ref<engine::Transform> before = CameraTarget();
    helicopter->Drive(nullptr);
    const Ref<Pilot> pilot = PilotOf(helicopter);
    ASSERT_TRUE(pilot);
    Axis("Vertical_Heli", 1.0f);
    engine.RunFor(4.9f);
    EXPECT_FALSE(pilot->IsInitialized);
    EXPECT_EQ(CameraTarget(), before) << "no camera change during the boarding";
    EXPECT_EQ(helicopter->CurrentBladesRotateSpeed(), 0.0f);
    engine.RunFor(0.2f);
    EXPECT_TRUE(pilot->IsInitialized);
    EXPECT_EQ(CameraTarget().Get(), &helicopter->transform());
    EXPECT_FLOAT_EQ(helicopter->MainRigidbody()->angularDrag, pilot->RigidbodyAngularDrag);

    struct Case {
        const char* name;
        float rotor;
        float climb;
        bool lifts;
    };
    const Case cases[] = {
        {"rotor below 10, climb held", 8.0f, 1.0f, false},
        {"rotor at 10, no input", 10.0f, 0.0f, false},
        {"rotor at 10, climb held", 10.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        helicopter->transform().SetPosition(Vector3::zero());
        helicopter->MainRigidbody()->SetVelocity(Vector3::zero());
        pilot->verticalForce = 0.0f;
        helicopter->SetCurrentBladesRotateSpeed(c.rotor);
        Axis("Vertical_Heli", c.climb);
        engine.RunFor(1.0f);
        EXPECT_EQ(pilot->avaibleToFly, c.rotor >= 10.0f);
        EXPECT_EQ(helicopter->MainRigidbody()->useGravity, c.rotor < 10.0f) << "gravity while it cannot fly";
        EXPECT_EQ(helicopter->transform().position().y > 0.5f, c.lifts) << helicopter->transform().position().y;
    }
}

// From a stopped rotor the spin-up takes about 10 s of flight control, one a second, up to 20.
TEST_F(HelicopterController, TheRotorSpinsUpAtOneASecondToItsTopSpeed) {
    const Ref<DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    helicopter->Drive(nullptr);
    engine.RunFor(Pilot::EnterInAnimationLength);
    Steps(1);
    const float start = helicopter->CurrentBladesRotateSpeed();
    Steps(250);
    EXPECT_NEAR(helicopter->CurrentBladesRotateSpeed() - start, 5.0f, 1e-3f);
    EXPECT_FALSE(PilotOf(helicopter)->avaibleToFly);
    engine.RunFor(20.0f);
    EXPECT_FLOAT_EQ(helicopter->CurrentBladesRotateSpeed(), 20.0f);
}

// The climb: held, it grows by 0.2 a step up to 20; pushed against, it brakes six times faster than let go;
// at the ceiling it is full descent whatever the input.
TEST_F(HelicopterController, TheClimbGrowsBrakesAndStopsAtTheCeiling) {
    const Ref<DrivableHelicopter> helicopter = FlyableHelicopter();
    const Ref<Pilot> pilot = PilotOf(helicopter);
    Axis("Vertical_Heli", 1.0f);
    Steps(10);
    EXPECT_NEAR(pilot->verticalForce, 2.0f, 1e-4f);
    Steps(200);
    EXPECT_FLOAT_EQ(pilot->verticalForce, 20.0f);

    pilot->verticalForce = 20.0f;
    Axis("Vertical_Heli", -1.0f);
    Steps(1);
    const float braked = 20.0f - pilot->verticalForce;
    pilot->verticalForce = 20.0f;
    Axis("Vertical_Heli", 0.0f);
    Steps(1);
    const float released = 20.0f - pilot->verticalForce;
    EXPECT_NEAR(braked, 20.0f * 0.02f * 6.0f, 1e-3f);
    EXPECT_NEAR(braked / released, 6.0f, 1e-3f);

    helicopter->transform().SetPosition(Vector3(0.0f, 201.0f, 0.0f));
    helicopter->MainRigidbody()->SetVelocity(Vector3::zero());
    Axis("Vertical_Heli", 1.0f);
    Steps(5);
    EXPECT_FLOAT_EQ(pilot->verticalForce, -20.0f);
    EXPECT_LT(helicopter->transform().position().y, 201.0f) << "pushed down";
}

// The stick in the air: 30 steps of full forward stick tilt the nose 30 degrees down and push it forward;
// let go, it levels and the push fades. On the ground nothing tilts.
TEST_F(HelicopterController, TheStickTiltsAndPushesInTheAirOnly) {
    const Ref<DrivableHelicopter> helicopter = HoveringHelicopter(8.0f);
    const Ref<Pilot> pilot = PilotOf(helicopter);
    pilot->cameraTransform = nullptr;
    ASSERT_FALSE(pilot->isGrounded);
    struct Case {
        const char* axis;
        float value;
        float* tilt;
        float* push;
        float tiltSign;
    };
    const Case cases[] = {
        {"Vertical", 1.0f, &pilot->xTiltAngle, &pilot->zForce, 1.0f},
        {"Vertical", -1.0f, &pilot->xTiltAngle, &pilot->zForce, -1.0f},
        {"Horizontal", 1.0f, &pilot->zTiltAngle, &pilot->xForce, -1.0f},
        {"Horizontal", -1.0f, &pilot->zTiltAngle, &pilot->xForce, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value));
        const Vector3 start = helicopter->transform().position();
        Axis(c.axis, c.value);
        Steps(30);
        EXPECT_NEAR(*c.tilt, 30.0f * c.tiltSign, 1e-3f);
        EXPECT_NEAR(std::abs(*c.push), 15.0f, 1e-3f);
        Steps(40);
        EXPECT_NEAR(*c.tilt, 30.0f * c.tiltSign, 1e-3f) << "never past the largest tilt";
        EXPECT_FLOAT_EQ(std::abs(*c.push), 25.0f) << "never past the largest push";
        // The nose goes down going forward, the right side goes down going right; it moves that way.
        const Vector3 moved = helicopter->transform().position() - start;
        const Vector3 way = std::string(c.axis) == "Vertical" ? helicopter->transform().forward() * c.value
                                                              : helicopter->transform().right() * c.value;
        Vector3 flatWay = way;
        flatWay.y = 0.0f;
        EXPECT_GT(Vector3::Dot(moved, flatWay.normalized()), 1.0f);
        Axis(c.axis, 0.0f);
        engine.RunFor(4.0f);
        EXPECT_LT(std::abs(*c.tilt), 2.0f) << "levels out";
        EXPECT_LT(std::abs(*c.push), 2.0f) << "the push fades";
        helicopter->MainRigidbody()->SetVelocity(Vector3::zero());
        *c.tilt = 0.0f;
        *c.push = 0.0f;
    }

    // Landed, the stick does nothing.
    helicopter->transform().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    helicopter->MainRigidbody()->SetVelocity(Vector3::zero());
    Axis("Vertical", 1.0f);
    Steps(10);
    EXPECT_TRUE(pilot->isGrounded);
    EXPECT_EQ(pilot->xTiltAngle, 0.0f);
    EXPECT_EQ(pilot->zForce, 0.0f);
}

// In the air the helicopter turns towards where the camera looks, whichever side that is.
TEST_F(HelicopterController, ItTurnsTowardsTheCamerasLineOfSight) {
    const Ref<DrivableHelicopter> helicopter = HoveringHelicopter(8.0f);
    const Ref<Pilot> pilot = PilotOf(helicopter);
    const Ref<engine::GameObject> eye = engine::GameObject::Create("Eye");
    pilot->cameraTransform = engine::MakeRef(eye->transform());
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        const float start = Heading(*helicopter);
        eye->transform().SetPosition(helicopter->transform().position() - helicopter->transform().forward() * 8.0f);
        eye->transform().SetRotation(engine::Quaternion::Euler(0.0f, start + side * 60.0f, 0.0f));
        engine.RunFor(3.0f);
        const float turned = engine::Mathf::DeltaAngle(start, Heading(*helicopter));
        EXPECT_GT(turned * side, 30.0f);
        EXPECT_LT(turned * side, 80.0f) << "it settles on the view rather than spinning on";
    }
}

// Leaving on the ground: gravity back, the rotor capped at the flying speed so that the next pilot takes off
// at once, and it winds down; the cabin's time later the controller is back in its pool.
TEST_F(HelicopterController, LeavingOnTheGroundParksItWithTheRotorReadyToFly) {
    const Ref<DrivableHelicopter> helicopter = FlyableHelicopter();
    engine.RunFor(8.0f);
    const Ref<Pilot> pilot = PilotOf(helicopter);
    ASSERT_GT(helicopter->CurrentBladesRotateSpeed(), 15.0f);
    ASSERT_TRUE(pilot->isGrounded);
    helicopter->GetOut();
    EXPECT_TRUE(helicopter->MainRigidbody()->useGravity);
    EXPECT_FLOAT_EQ(helicopter->MainRigidbody()->angularDrag, Pilot::ParkedAngularDrag);
    EXPECT_FLOAT_EQ(helicopter->CurrentBladesRotateSpeed(), 10.0f);
    EXPECT_TRUE(helicopter->OldController()) << "the cabin closes first";
    engine.RunFor(1.0f);
    EXPECT_NEAR(helicopter->CurrentBladesRotateSpeed(), 9.0f, 0.05f);
    engine.RunFor(1.0f);
    EXPECT_FALSE(helicopter->OldController());
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(pilot->gameObject()))) << "back in its pool";
}

// Leaving in the air: it hovers while the pilot jumps, then after 2.7 s it rolls away and falls; only then
// does its controller go back to the pool, so the tip-over is never cut short.
TEST_F(HelicopterController, LeavingInTheAirTipsItOverAfterTheJump) {
    const Ref<DrivableHelicopter> helicopter = HoveringHelicopter(12.0f);
    const Ref<Pilot> pilot = PilotOf(helicopter);
    ASSERT_FALSE(pilot->isGrounded);
    const float height = helicopter->transform().position().y;
    helicopter->GetOut();
    engine.RunFor(2.6f);
    EXPECT_FALSE(helicopter->MainRigidbody()->useGravity);
    EXPECT_NEAR(helicopter->transform().position().y, height, 0.5f) << "hovers while the pilot jumps";
    EXPECT_TRUE(helicopter->OldController());
    engine.RunFor(0.2f);
    EXPECT_TRUE(helicopter->MainRigidbody()->useGravity);
    EXPECT_GT(Vector3::Dot(helicopter->MainRigidbody()->velocity(), helicopter->transform().right()), 0.5f)
        << "pushed off to its right";
    EXPECT_FALSE(helicopter->OldController()) << "the controller went back after the tip-over";
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(pilot->gameObject())));
    engine.RunFor(3.0f);
    EXPECT_LT(helicopter->transform().position().y, height - 5.0f) << "falls";
}

// Leaving before the boarding is over: the camera is not pulled back to the helicopter and it does not take
// off when the boarding would have ended.
TEST_F(HelicopterController, LeavingDuringTheBoardingStopsItsTimers) {
    const Ref<DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    const Ref<engine::Transform> before = CameraTarget();
    helicopter->Drive(nullptr);
    const Ref<Pilot> pilot = PilotOf(helicopter);
    // Out a second before the boarding ends: the cabin closes after it would have ended.
    engine.RunFor(4.0f);
    helicopter->GetOut();
    engine.RunFor(1.2f);
    EXPECT_FALSE(pilot->IsInitialized) << "nothing is flown while the cabin closes";
    EXPECT_EQ(CameraTarget(), before);
    engine.RunFor(0.4f);
    EXPECT_FALSE(helicopter->OldController()) << "left on the ground: done when the cabin has closed";
    engine.RunFor(3.6f);
    EXPECT_EQ(CameraTarget(), before);
    EXPECT_FALSE(pilot->IsInitialized);
    EXPECT_FALSE(helicopter->OldController());
    EXPECT_NEAR(helicopter->transform().position().y, 0.0f, 0.05f);
    EXPECT_GT(helicopter->transform().up().y, 0.99f) << "still upright";
}

// Without a cabin part of its own the helicopter finishes leaving at once instead of never.
TEST_F(HelicopterController, WithoutItsCabinPartTheControllerGoesBackAtOnce) {
    const Ref<engine::GameObject> helicopterTemplate = engine::Templates::Get(content::kHelicopterTemplate);
    const auto design = helicopterTemplate->GetComponent<DrivableHelicopter>();
    const auto cabin = design->VehicleSpecificPrefab;
    design->VehicleSpecificPrefab = nullptr;
    const Ref<DrivableHelicopter> helicopter = TakeHelicopter();
    design->VehicleSpecificPrefab = cabin;
    engine.RunFor(0.5f);
    helicopter->Drive(nullptr);
    engine.RunFor(Pilot::EnterInAnimationLength + 0.5f);
    const Ref<Pilot> pilot = PilotOf(helicopter);
    helicopter->GetOut();
    EXPECT_FALSE(helicopter->OldController());
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(pilot->gameObject())));
}

// Getting in again while the last controller still finishes leaving: the new pilot flies, and the old
// controller's end neither tips the helicopter nor takes anything of the new flight.
TEST_F(HelicopterController, GettingInAgainWhileTheLastPilotLeavesKeepsTheNewFlight) {
    struct Case {
        const char* name;
        float height;
        float again;
    };
    const Case cases[] = {{"on the ground, within the cabin's time", 0.0f, 0.5f},
                          {"in the air, within the jump's time", 12.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<DrivableHelicopter> helicopter = c.height > 0.0f ? HoveringHelicopter(c.height) : FlyableHelicopter();
        helicopter->GetOut();
        engine.RunFor(c.again);
        ASSERT_TRUE(helicopter->OldController());
        helicopter->Drive(nullptr);
        const Ref<Pilot> second = PilotOf(helicopter);
        ASSERT_TRUE(second);
        engine.RunFor(Pilot::EnterInAnimationLength + 0.5f);
        EXPECT_FALSE(helicopter->OldController());
        EXPECT_EQ(PilotOf(helicopter), second);
        EXPECT_TRUE(second->IsInitialized);
        EXPECT_TRUE(helicopter->GunControllerLocal());
        EXPECT_GT(helicopter->transform().up().y, 0.99f) << "not tipped over";
        if (c.height > 0.0f) {
            EXPECT_FALSE(helicopter->MainRigidbody()->useGravity) << "the new pilot holds it up";
        }
        helicopter->GetOut();
        engine.RunFor(3.0f);
        Pool().ReturnToPool(engine::MakeRef(helicopter->gameObject()));
        engine.RunFor(0.1f);
    }
}

// A hundred flights in and out leave the pools and the scene's objects as they were.
TEST_F(HelicopterController, AHundredFlightsInAndOutLeaveThePoolsFlat) {
    const Ref<DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    const auto census = [] {
        return std::vector<size_t>{
            engine::Object::FindObjectsOfType<Pilot>(true).size(),
            engine::Object::FindObjectsOfType<Game::Vehicle::HelicopterGunController>(true).size(),
            engine::Object::FindObjectsOfType<Game::Weapons::RangedWeapon>(true).size(),
            engine::Object::FindObjectsOfType<Game::Vehicle::HelicopterSpecific>(true).size()};
    };
    const auto cycle = [&] {
        helicopter->Drive(nullptr);
        engine.RunFor(0.3f);
        helicopter->GetOut();
        engine.RunFor(1.7f);
    };
    cycle();
    const int inUse = Pool().ItemInUseCount;
    const std::vector<size_t> objects = census();
    for (int i = 0; i < 100; ++i)
        cycle();
    EXPECT_EQ(Pool().ItemInUseCount, inUse);
    EXPECT_EQ(census(), objects);
    EXPECT_FALSE(helicopter->controller);
    EXPECT_FALSE(helicopter->GunControllerLocal());
}

}  // namespace
}  // namespace game_test
