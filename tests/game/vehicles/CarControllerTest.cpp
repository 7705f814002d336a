#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/VehicleSound.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;

class CarController : public VehicleFixture {
protected:
    Ref<::Game::Vehicle::DrivableVehicle> DriveCar(std::string_view model = content::kCervoTemplate) {
        const Ref<::Game::Vehicle::DrivableVehicle> car = TakeCar(Vector3(30.0f, 0.0f, -90.0f), model);
        engine.RunFor(0.5f);
        car->Drive(nullptr);
        engine.RunFor(0.5f);
        return car;
    }

    float Pitch(const Ref<::Game::Vehicle::DrivableVehicle>& car) const { return CarOf(car)->EngineAudioSource->pitch(); }
};

// A full-throttle run from rest: the gears climb one band at a time while the car gathers speed, and the
// engine pitch stays a number within its band.
TEST_F(CarController, AThrottleRunClimbsTheGearsWithTheSpeed) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = DriveCar();
    const Ref<::Game::Vehicle::CarController> controller = CarOf(car);
    ASSERT_TRUE(controller);
    Throttle(1.0f);
    struct Sample {
        float speed;
        int gear;
        float pitch;
    };
    std::vector<Sample> run;
    for (int second = 0; second < 12; ++second) {
        engine.RunFor(1.0f);
        run.push_back({controller->Speed(), controller->CurrentGear(), Pitch(car)});
    }
    const float band = controller->SpeedToNextGear();
    EXPECT_NEAR(band, 140.0f * 0.7f / 5.0f, 1e-3f);
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_FALSE(std::isnan(run[i].pitch)) << i;
        EXPECT_GE(run[i].pitch, 0.4f - 1e-3f) << i;
        EXPECT_LE(run[i].pitch, 2.0f + 1e-3f) << i;
        if (i > 0) {
            EXPECT_GE(run[i].speed, run[i - 1].speed) << i;
            EXPECT_GE(run[i].gear, run[i - 1].gear) << i;
        }
        // Gear 0 until one band is passed, then never more than one gear past the band the speed is in.
        if (run[i].speed < band) {
            EXPECT_LE(run[i].gear, 1) << i;
        }
        EXPECT_LE(run[i].gear, static_cast<int>(run[i].speed / band) + 1) << i;
    }
    EXPECT_GE(run.back().gear, 2);
    EXPECT_GT(run.back().speed, 50.0f);
}

// A driving stat that is not listed reads 0, and so does the top speed: the car stays in its standing gear
// and the pitch at its low limit rather than dividing by nothing.
TEST_F(CarController, ATopSpeedOfZeroLeavesTheGearAtZeroAndThePitchANumber) {
    stats.upgradeValues.clear();
    const Ref<::Game::Vehicle::DrivableVehicle> car = DriveCar();
    const Ref<::Game::Vehicle::CarController> controller = CarOf(car);
    Throttle(1.0f);
    engine.RunFor(3.0f);
    EXPECT_EQ(controller->SpeedToNextGear(), 0.0f);
    EXPECT_EQ(controller->CurrentGear(), 0);
    EXPECT_FALSE(std::isnan(Pitch(car)));
    EXPECT_NEAR(Pitch(car), 0.4f, 1e-3f);
}

// Throttle against the motion brakes: the taillights light, every wheel holds the brake torque, and once the
// car stands the same throttle drives it backwards, in the standing gear.
TEST_F(CarController, ThrottleAgainstTheMotionBrakesAndThenReverses) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = DriveCar();
    const Ref<::Game::Vehicle::CarController> controller = CarOf(car);
    const auto interior = controller->VehicleSpecific.As<::Game::Vehicle::CarSpecific>();
    ASSERT_TRUE(interior);
    Throttle(1.0f);
    while (controller->Speed() < 50.0f)
        engine.RunFor(0.1f);
    EXPECT_FALSE(interior->Taillights.front()->activeSelf());
    Throttle(-1.0f);
    engine.RunFor(0.1f);
    EXPECT_TRUE(controller->IsBraking());
    EXPECT_TRUE(interior->Taillights.front()->activeSelf());
    EXPECT_TRUE(interior->Taillights.back()->activeSelf());
    for (const auto& wheel : controller->WheelColliders())
        EXPECT_EQ(wheel->brakeTorque, ::Game::Vehicle::CarController::PullForce);
    EXPECT_TRUE(controller->BrakeAudioSource->isPlaying());

    engine.RunFor(12.0f);
    EXPECT_LT(controller->Speed(), -5.0f);
    EXPECT_FALSE(controller->IsBraking());
    EXPECT_FALSE(interior->Taillights.front()->activeSelf());
    EXPECT_EQ(controller->CurrentGear(), 0);
}

// The model's own engine clips play on its own drive only: the shared sound set keeps its clips, and a model
// without clips of its own drives on them.
TEST_F(CarController, AModelsOwnEngineClipsStayOutOfTheSharedSoundSet) {
    const auto shared = engine::Templates::Get(content::kCarSoundsTemplate)->GetComponent<::Game::Vehicle::VehicleSound>();
    const auto before = shared->EngineSounds;
    const Ref<::Game::Vehicle::DrivableVehicle> cervo = DriveCar(content::kCervoTemplate);
    Throttle(1.0f);
    engine.RunFor(1.0f);
    const auto cervoInterior =
        engine::Templates::Get("CervoInterior")->GetComponent<::Game::Vehicle::CarSpecific>();
    EXPECT_EQ(CarOf(cervo)->EngineAudioSource->clip(), cervoInterior->EngineSounds.front());
    EXPECT_EQ(shared->EngineSounds, before);
    Throttle(0.0f);
    cervo->GetOut();

    const Ref<::Game::Vehicle::DrivableVehicle> taxi = TakeCar(Vector3(50.0f, 0.0f, -90.0f), content::kTaxiTemplate);
    engine.RunFor(0.5f);
    taxi->Drive(nullptr);
    Throttle(1.0f);
    engine.RunFor(1.0f);
    EXPECT_EQ(CarOf(taxi)->EngineAudioSource->clip(), before.front());
}

// A sound set without engine clips leaves the engine silent instead of reading before the list.
TEST_F(CarController, NoEngineClipsAtAllLeaveTheEngineSilent) {
    const auto shared = engine::Templates::Get(content::kCarSoundsTemplate)->GetComponent<::Game::Vehicle::VehicleSound>();
    const auto kept = shared->EngineSounds;
    shared->EngineSounds.clear();
    const Ref<::Game::Vehicle::DrivableVehicle> taxi = DriveCar(content::kTaxiTemplate);
    Throttle(1.0f);
    engine.RunFor(2.0f);
    EXPECT_FALSE(CarOf(taxi)->EngineAudioSource->clip());
    EXPECT_GT(CarOf(taxi)->Speed(), 1.0f);
    shared->EngineSounds = kept;
}

// Getting out starts the door and hands the controller back once the door has shut; a driver who gets in
// again at once drives a controller of their own, on wheels that the closing door leaves alone.
TEST_F(CarController, AQuickGetOutAndInKeepsTheNewDriveOnItsWheels) {
    const Ref<::Game::Vehicle::DrivableVehicle> car = DriveCar();
    const Ref<::Game::Vehicle::CarController> first = CarOf(car);
    car->GetOut();
    EXPECT_FALSE(car->controller);
    EXPECT_EQ(car->OldController(), first.As<::Game::Vehicle::VehicleController>());
    car->Drive(nullptr);
    const Ref<::Game::Vehicle::CarController> second = CarOf(car);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    engine.RunFor(2.0f);
    EXPECT_FALSE(car->OldController());
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(first->gameObject())));
    EXPECT_TRUE(second->IsInitialized);
    EXPECT_TRUE(car->Wheels->activeSelf());
    EXPECT_FALSE(car->VehicleSubstrateColider->activeSelf());
    Throttle(1.0f);
    engine.RunFor(2.0f);
    EXPECT_GT(second->Speed(), 5.0f);
}

}  // namespace
}  // namespace game_test
