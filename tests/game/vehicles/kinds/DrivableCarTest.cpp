// The car kind: its door shown through the interior part, the lock while the door swings, the wheels' grip
// on the ground, the anti-roll push and the rope's pull.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/animators/CarDoorController.h"
#include "engine/core/Templates.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/controllers/SteeringWheels.h"
#include "game/vehicles/kinds/DrivableCar.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::VehicleDoor;

// The fixture shares its name with the game's own car type, so inside these tests the game class
// has to be written out as Game::Vehicle::DrivableCar.
class DrivableCar : public VehicleFixture {
protected:
    // Takes a car through the base fixture and lets it run for half a second before the test
    // touches it. The cast can come back empty for a model of another kind, and the line after it
    // would not notice, so tests assert the result where it matters.
    Ref<Game::Vehicle::DrivableCar> Car(const Vector3& at = Vector3::zero(), std::string_view model = content::kCervoTemplate) {
        const auto car = TakeCar(at, model).As<Game::Vehicle::DrivableCar>();
        engine.RunFor(0.5f);
        return car;
    }

    // Degrees either way from level.
    static float Roll(const engine::Transform& car) {
        // Euler angles run from 0 to 360, so a lean of 10 degrees one way reads 10 and the other
        // way 350. Taking the smaller of z and 360 - z gives 10 for both, which loses the
        // direction but lets one limit cover both sides.
        const float z = car.eulerAngles().z;
        return std::min(z, 360.0f - z);
    }
};

TEST_F(DrivableCar, AnOpenDoorLocksTheCarForHalfItsSwingAndItsPartGoesBackAtTheEnd) {
    const auto car = Car();
    ASSERT_TRUE(car);
    ASSERT_TRUE(car->IsAbleToEnter());
    car->OpenVehicleDoor(VehicleDoor::LeftDoor, false);
    const auto part = car->OpenDoorPart().As<Game::Vehicle::CarSpecific>();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->transform().parent(), engine::MakeRef(car->transform()));
    EXPECT_FALSE(part->CarAnimator->GetBool(Game::Vehicle::CarSpecific::EnterInCarAnimatorBool));
    EXPECT_FALSE(car->SimpleModel->activeSelf()) << "the part's doors stand in for the closed ones";
    EXPECT_FALSE(car->IsAbleToEnter());
    const float half = content::kCarDoorSwingSeconds * 0.5f;
    // Stops 0.05 s short of half the swing; the 0.1 s step below then lands 0.05 s past it, so the
    // two checks bracket the moment the lock lifts.
    engine.RunFor(half - 0.05f);
    EXPECT_FALSE(car->IsAbleToEnter()) << "slow and dry, but the door still swings";
    engine.RunFor(0.1f);
    EXPECT_TRUE(car->IsAbleToEnter());
    EXPECT_EQ(car->OpenDoorPart(), Ref<Game::Vehicle::VehicleSpecific>(part));
    // The car can be entered again here, yet the first part is still out, so this second request
    // must neither replace it nor start another.
    car->OpenVehicleDoor(VehicleDoor::RightDoor, true);
    EXPECT_EQ(car->OpenDoorPart(), Ref<Game::Vehicle::VehicleSpecific>(part)) << "one door part at a time";
    // Together with the earlier steps this makes the full swing plus 0.05 s, just enough for the
    // part to be returned.
    engine.RunFor(half);
    EXPECT_FALSE(car->OpenDoorPart());
    // The test's reference outlives the return, so the pool can still be asked about the part; no
    // prefab on record means it is no longer handed out.
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(part->gameObject()))) << "back in its pool";
    EXPECT_TRUE(car->SimpleModel->activeSelf());
    EXPECT_TRUE(car->IsAbleToEnter());
}

TEST_F(DrivableCar, DrivingOffTakesTheDoorPartBackAtOnceAndADrivenCarOpensNoDoor) {
    const auto car = Car();
    car->OpenVehicleDoor(VehicleDoor::LeftDoor, false);
    const auto part = car->OpenDoorPart();
    ASSERT_TRUE(part);
    car->Drive(nullptr);
    EXPECT_FALSE(car->OpenDoorPart());
    // The lock must drop together with the part, without waiting for half the swing.
    EXPECT_FALSE(car->WhileDoorOpenLock());
    EXPECT_TRUE(car->controller);
    car->OpenVehicleDoor(VehicleDoor::LeftDoor, false);
    EXPECT_FALSE(car->OpenDoorPart());
    // Waits a whole swing, so that anything left from the first opening would have come due while
    // the car is driven.
    engine.RunFor(content::kCarDoorSwingSeconds);
    EXPECT_TRUE(car->controller) << "the old door routine leaves the driven car alone";
}

TEST_F(DrivableCar, ACarDeepInWaterCannotBeEntered) {
    AddWater(40.0f, 0.0f, 2.0f);
    const auto car = Car(Vector3(40.0f, 0.0f, 0.0f));
    // Polls for the flag for up to one second instead of relying on the settling time in Car().
    ASSERT_TRUE(RunUntil([&] { return car->DeepInWater; }, 1.0f));
    EXPECT_FALSE(car->IsAbleToEnter());
}

// A parked car rests on its substrate, its wheels put away: it is not on the ground for the NPC drivers,
// who push it upright only there.
TEST_F(DrivableCar, AParkedCarIsOffTheGroundAndADrivenOneOnIt) {
    const auto car = Car();
    EXPECT_FALSE(car->OnGround);
    EXPECT_EQ(car->WheelColliders().size(), 4u);
    EXPECT_TRUE(car->SteeringWheelList());
    car->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 10.0f));
    car->ApplyStabilization(60000.0f);
    engine.RunFrames(1);
    EXPECT_NEAR(Roll(car->transform()), 10.0f, 0.5f) << "no push off the ground";
    // Levels the car again, so the drive below does not start from the 10 degree lean set by hand.
    car->transform().SetRotation(engine::Quaternion::identity());
    car->Drive(nullptr);
    engine.RunFor(0.5f);
    EXPECT_TRUE(car->OnGround);
}

// Under the car controller's anti-roll push a straight run at full throttle keeps the car level: the push
// never adds to the roll's motion.
TEST_F(DrivableCar, TheAntiRollPushKeepsACarLevelOnAStraightRun) {
    const auto car = Car();
    car->Drive(nullptr);
    engine.RunFor(0.5f);
    Throttle(1.0f);
    float worst = 0.0f;
    // Covers 600 frames, sampled every second one, and keeps the largest roll, so a brief sway
    // counts even if the car ends level.
    for (int step = 0; step < 300; ++step) {
        engine.RunFrames(2);
        worst = std::max(worst, Roll(car->transform()));
    }
    // Without a speed check, a car that never moved would pass the roll limit too.
    EXPECT_GT(car->Speed(), 50.0f);
    EXPECT_LT(worst, 4.0f);
}

// A wheel without suspension has no travel to weigh: the push stays a number.
TEST_F(DrivableCar, AWheelWithoutSuspensionLeavesTheAntiRollPushANumber) {
    const auto car = Car();
    car->Drive(nullptr);
    engine.RunFor(0.5f);
    car->WheelColliders().front()->suspensionDistance = 0.0f;
    car->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 3.0f));
    // Pushes and steps in turn, so that a bad number from the push would pass through the physics
    // into the spin and position checked below.
    for (int step = 0; step < 10; ++step) {
        car->ApplyStabilization(60000.0f);
        engine.RunFrames(1);
    }
    const Vector3 spin = car->MainRigidbody()->angularVelocity();
    EXPECT_FALSE(std::isnan(spin.x) || std::isnan(spin.y) || std::isnan(spin.z));
    EXPECT_FALSE(std::isnan(car->transform().position().y));
}

TEST_F(DrivableCar, TheRopesPullReleasesTheBrakes) {
    const auto car = Car();
    // Sets the brakes first, and the loop below confirms it on each wheel, so the zero torque at
    // the end can be put down to the rope.
    car->StopVehicle();
    for (const auto& wheel : car->WheelColliders())
        ASSERT_EQ(wheel->brakeTorque, Game::Vehicle::DrivableVehicle::BrakeTorqueOnStart);
    car->OnRopeDrag();
    for (const auto& wheel : car->WheelColliders())
        EXPECT_EQ(wheel->brakeTorque, 0.0f);
}

TEST_F(DrivableCar, TheTransformersCarIsACarThatAlwaysLetsThePlayerIn) {
    // Reads the component straight from the template: no car is taken from the pool and no engine
    // time passes, so the answers come from its configured state.
    const auto car = engine::Templates::Get(content::kTransformerCarTemplate)->GetComponent<Game::Vehicle::DrivableCar>();
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->HasEnterAnimation());
    EXPECT_TRUE(car->IsAbleToEnter());
}

}  // namespace
}  // namespace game_test
