// Driving car A of the car park with the desktop keys on the game scene: the humanoid body walks to it and
// gets in, the car runs east along the test straight over the cone and the car ramp into the crash wall;
// then back west down the lake's ramp into deep water, where it sinks and the body gets out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/character/ik/RealFixedJoint.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/sound/AmbientSoundPoint.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"
#include "tests/content/playthrough/VehiclePlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::AmbientSoundPoint;
using Game::GlobalComponent::RealFixedJoint;
using Game::Vehicle::DrivableVehicle;

// Compares the full object name and returns the first match, or null when no zone carries it, so
// the names the tests pass must stay equal to the scene's.
Ref<AmbientSoundPoint> Zone(std::string_view name) {
    for (const auto& zone : engine::Object::FindObjectsOfType<AmbientSoundPoint>()) {
        if (zone->name() == name)
            return zone;
    }
    return nullptr;
}

// The driver's hands on the steering wheel's grips, which the seated pose's arms reach for.
void ExpectHandsOnTheWheel(const DrivableVehicle& car) {
    // The car has a controller while the body drives it and none after getting out, so call this
    // with the driver seated. A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(car.controller && car.controller->VehicleSpecific);
    const auto arms = car.controller->VehicleSpecific->GetComponentsInChildren<RealFixedJoint>();
    ASSERT_EQ(arms.size(), 2u);
    const Ref<engine::Transform> hips = Interactions().CharacterHips();
    ASSERT_TRUE(hips);
    for (const auto& arm : arms) {
        // The last two characters of the joint's name are the side suffix that the bones share.
        // With a suffix XY the path below becomes
        // spine/chest/shoulderXY/upper_armXY/forearmXY/handXY, so renaming a joint or a bone
        // breaks the lookup.
        const std::string side = arm->name().substr(arm->name().size() - 2);
        const Ref<engine::Transform> hand =
            hips->Find("spine/chest/shoulder" + side + "/upper_arm" + side + "/forearm" + side + "/hand" + side);
        ASSERT_TRUE(hand) << side;
        EXPECT_LT(Vector3::Distance(hand->position(), arm->Target->position()), 0.03f)
            << "the " << side << " hand grips the wheel";
    }
}

// The drive both legs share: in car A by 11.5 s, at the crash wall by 21.5 s. Returns car A.
Ref<DrivableVehicle> DriveToTheCrashWall(GameSceneRun& run) {
    // The car is found by its parking place, so the lookup has to come before the script moves it.
    run.RunUntil(0.5);
    const Ref<DrivableVehicle> car = CarAt(Vector3(-6.0f, 0.0f, -30.0f));
    // ASSERT macros need a void function and this one returns the car, hence EXPECT here and the
    // explicit return below. A missing car comes back as null, which the lake test asserts on.
    EXPECT_TRUE(car);
    const Ref<engine::GameObject> cone = engine::GameObject::Find("Cone");
    EXPECT_TRUE(cone);
    if (!car || !cone)
        return car;
    // Copied as a value before the drive, to measure later how far the cone was pushed.
    const Vector3 coneAt = cone->transform().position();
    {
        SCOPED_TRACE("F9 takes the humanoid body, which walks to car A and gets in with Return");
        run.RunUntil(3.0);
        EXPECT_FALSE(Interactions().Player()->GetComponent<Game::Character::CharacterController::Player>()->IsTransformer);
        run.RunUntil(10.0);
        EXPECT_EQ(Interactions().LastDrivableVehicle, car) << "car A is offered";
        EXPECT_TRUE(Zone("Car Park Engines")->IsPlaing) << "the car park's engines are heard";
        run.RunUntil(11.5);
        EXPECT_TRUE(Interactions().inVehicle);
        EXPECT_TRUE(car->controller);
        // The seated body hangs under the car's transform and so travels with it; the lake test
        // checks that this parent is gone after getting out.
        EXPECT_EQ(Interactions().Player()->transform().parent().Get(), &car->transform());
    }
    {
        SCOPED_TRACE("W and A take it out of its bay onto the straight, heading east");
        run.RunUntil(15.5);
        // East is +x. A unit forward vector with x above 0.95 points within about 18 degrees of
        // it.
        EXPECT_GT(car->transform().forward().x, 0.95f);
        EXPECT_NEAR(car->transform().position().z, -40.0f, 3.0f);
        ExpectHandsOnTheWheel(*car);
    }
    {
        SCOPED_TRACE("over the cone, and off the ground over the car ramp");
        float highest = 0.0f;
        // The jump is short, so the height is sampled every 0.1 s, about forty times from 15.5 s
        // to 19.5 s; a single check at the end would miss the peak.
        while (engine::Time::time() < 19.5f) {
            run.RunUntil(engine::Time::time() + 0.1);
            highest = std::max(highest, car->transform().position().y);
        }
        EXPECT_GT(Vector3::Distance(cone->transform().position(), coneAt), 1.0f) << "the cone was knocked away";
        EXPECT_GT(highest, 1.5f) << "the ramp throws the car up";
        EXPECT_GT(car->transform().position().x, 55.0f);
    }
    {
        SCOPED_TRACE("into the crash wall: the car stops before it, hurt, the driver still in");
        // Read after the ramp and before the wall, so damage from the cone or the landing does not
        // count as the wall's.
        const float before = car->GetVehicleStatus()->Health.Current;
        run.RunUntil(21.5);
        EXPECT_NEAR(car->transform().position().x, 77.5f, 1.5f);
        EXPECT_LT(car->MainRigidbody()->velocity().magnitude(), 2.0f);
        EXPECT_LT(car->GetVehicleStatus()->Health.Current, before) << "the wall's contact damages the car";
        EXPECT_TRUE(Interactions().inVehicle);
    }
    return car;
}

TEST(DrivePlaythrough, TheHumanoidGetsIntoCarAAndDrivesItOverTheConeAndTheRampIntoTheCrashWall) {
    GameSceneRun run;
    run.PlayFile("Drive.input");
    DriveToTheCrashWall(run);
}

TEST(LakePlaythrough, BackWestDownTheLakesRampTheCarSinksAndTheBodyGetsOut) {
    GameSceneRun run;
    run.PlayFile("Lake.input");
    // The clock stands at 21.5 s when this returns, and the steps below carry on in the same run.
    const Ref<DrivableVehicle> car = DriveToTheCrashWall(run);
    ASSERT_TRUE(car);
    {
        SCOPED_TRACE("S backs it west, W sets off again and D turns it south at the lake's ramp");
        run.RunUntil(28.0);
        // South is -z, with the same margin of about 18 degrees as on the straight.
        EXPECT_LT(car->transform().forward().z, -0.95f);
        EXPECT_NEAR(car->transform().position().x, 54.0f, 3.0f);
    }
    {
        SCOPED_TRACE("down the ramp into deep water: the car sinks to the floor, the lake is heard over the yard");
        run.RunUntil(30.0);
        EXPECT_TRUE(car->DeepInWater);
        EXPECT_LT(car->transform().position().y, -2.0f);
        EXPECT_TRUE(Zone("Lake Water")->IsPlaing);
        EXPECT_TRUE(Zone("Yard Traffic")->Muting()) << "the yard's hum fades down under the lake's";
        EXPECT_TRUE(Interactions().inVehicle);
    }
    {
        SCOPED_TRACE("Return in deep water: the body is out at once, alive");
        run.RunUntil(31.0);
        // Getting out has to undo each part of getting in: the flag, the body's parent and the
        // car's controller.
        EXPECT_FALSE(Interactions().inVehicle);
        EXPECT_FALSE(Interactions().Player()->transform().parent());
        EXPECT_FALSE(car->controller);
        EXPECT_FALSE(Interactions().Player()->IsDead());
    }
}

}  // namespace
}  // namespace game_test
