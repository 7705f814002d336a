// The yard's tank driven with the axes on the game scene.

#include "game/vehicles/controllers/TankController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "game/core/sound/SoundManager.h"
#include "game/progression/stats/StatsList.h"
#include "tests/game/vehicles/TankFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using engine::physics::WheelCollider;

class TankController : public TankFixture {
protected:
    float Heading() const {
        const Vector3 forward = tank->transform().forward();
        return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    }
    float ForwardSpeed() const { return Vector3::Dot(tank->MainRigidbody()->velocity(), tank->transform().forward()); }
    bool EveryWheel(const std::function<bool(const WheelCollider&)>& holds) const {
        for (const Ref<WheelCollider>& wheel : Controller()->AllWheelColliders()) {
            if (!holds(*wheel))
                return false;
        }
        return !Controller()->AllWheelColliders().empty();
    }
};

// From rest, each row holds its axes for two seconds.
TEST_F(TankController, TheAxesSpinTheTankOnTheSpotDriveItAndReverseIt) {
    struct Case {
        const char* name;
        float throttle;
        float steer;
        // Degrees of heading gained, m/s along the tank's forward axis, and metres from where it stood.
        float minTurn, maxTurn, minSpeed, maxSpeed, maxMoved;
        bool reversing;
    };
    const Case cases[] = {
        {"steering right at rest spins it right on the spot", 0.0f, 1.0f, 20.0f, 120.0f, -0.5f, 0.5f, 0.5f, false},
        {"steering left at rest spins it left", 0.0f, -1.0f, -120.0f, -20.0f, -0.5f, 0.5f, 0.5f, false},
        {"the throttle drives it straight ahead", 1.0f, 0.0f, -2.0f, 2.0f, 3.0f, 15.5f, 100.0f, false},
        {"pulled back at rest it reverses", -1.0f, 0.0f, -2.0f, 2.0f, -10.5f, -2.0f, 100.0f, true},
        {"reversing with the steering right swings its nose left", -1.0f, 1.0f, -120.0f, -5.0f, -10.5f, -0.5f, 100.0f,
         true},
    };
    GetIn();
    ASSERT_TRUE(Controller());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive(0.0f, 0.0f);
        engine.RunFor(2.0f);
        const float heading = Heading();
        const Vector3 start = tank->transform().position();
        Drive(c.throttle, c.steer);
        engine.RunFor(2.0f);
        float turn = Heading() - heading;
        turn = turn > 180.0f ? turn - 360.0f : (turn < -180.0f ? turn + 360.0f : turn);
        EXPECT_GE(turn, c.minTurn);
        EXPECT_LE(turn, c.maxTurn);
        EXPECT_GE(ForwardSpeed(), c.minSpeed);
        EXPECT_LE(ForwardSpeed(), c.maxSpeed);
        EXPECT_LE(Vector3::Distance(tank->transform().position(), start), c.maxMoved);
        EXPECT_EQ(Controller()->Reversing(), c.reversing);
    }
}

// Reverse drives with the full engine torque up to a speed value of 30, and no further.
TEST_F(TankController, ReverseStopsAddingSpeedAtASpeedValueOfThirty) {
    GetIn();
    Drive(-1.0f, 0.0f);
    engine.RunFor(3.5f);
    EXPECT_TRUE(Controller()->Reversing());
    EXPECT_NEAR(Controller()->SpeedValue(), 30.0f, 1.5f);
    engine.RunFor(1.0f);
    EXPECT_NEAR(Controller()->SpeedValue(), 30.0f, 1.5f);
    EXPECT_NEAR(ForwardSpeed(), -10.0f, 0.5f);
}

// Pulled back while rolling forward above 50 rpm it brakes by the pull; with no input and slow it holds on a
// fifth of the brake torque, and the steering alone releases the brakes.
TEST_F(TankController, BrakesFollowThePullAndHoldTheTankAtRest) {
    GetIn();
    const float brake = Controller()->BrakeTorque;
    Drive(1.0f, 0.0f);
    engine.RunFor(3.0f);
    ASSERT_GT(Controller()->AllWheelColliders().front()->rpm(), 50.0f);
    Drive(-0.5f, 0.0f);
    engine.RunFor(0.1f);
    EXPECT_FALSE(Controller()->Reversing());
    EXPECT_TRUE(EveryWheel([&](const WheelCollider& w) { return w.brakeTorque == brake * 0.5f; }));
    engine.RunFor(4.0f);
    Drive(0.0f, 0.0f);
    engine.RunFor(3.0f);
    ASSERT_LT(Controller()->SpeedValue(), 25.0f);
    EXPECT_TRUE(EveryWheel([&](const WheelCollider& w) { return w.brakeTorque == brake / 5.0f; }));
    Drive(0.0f, 1.0f);
    engine.RunFor(0.1f);
    EXPECT_TRUE(EveryWheel([](const WheelCollider& w) { return w.brakeTorque == 0.0f; }));
}

// The top speed is the tank's own times the player's driving stat; above it the wheels get no torque.
TEST_F(TankController, AboveItsTopSpeedTheWheelsGetNoTorque) {
    GetIn();
    const float stat = Body()->stats.GetPlayerStat(Game::Character::Stats::StatsList::DrivingMaxSpeed);
    EXPECT_FLOAT_EQ(Controller()->MaxSpeed, tank->MaxSpeed * stat);
    EXPECT_NE(Controller()->MaxSpeed, 80.0f);
    Controller()->MaxSpeed = 9.0f;
    Drive(1.0f, 0.0f);
    engine.RunFor(4.0f);
    EXPECT_LT(Controller()->SpeedValue(), 13.0f);
    bool cut = false;
    for (int step = 0; step < 50 && !cut; ++step) {
        engine.Step();
        cut = Controller()->SpeedValue() > 9.0f &&
              EveryWheel([](const WheelCollider& w) { return w.motorTorque == 0.0f; });
    }
    EXPECT_TRUE(cut);
}

// The engine follows the game sound's volume as it is set: down and back up again ends where it started.
TEST_F(TankController, TheEngineVolumeFollowsTheGameSoundBothWays) {
    auto& sound = Game::Managers::SoundManager::instance();
    sound.SetSoundValue(1.0f);
    GetIn();
    EXPECT_FLOAT_EQ(Controller()->CurrentVolume(), 1.0f);
    sound.SetSoundValue(0.5f);
    EXPECT_FLOAT_EQ(Controller()->CurrentVolume(), 0.5f);
    sound.SetSoundValue(1.0f);
    EXPECT_FLOAT_EQ(Controller()->CurrentVolume(), 1.0f);
    EXPECT_TRUE(Controller()->EngineRunningAudioSource->isPlaying());
    GetOut();
    EXPECT_FALSE(Controller() ? Controller()->EngineRunningAudioSource->isPlaying() : false);
}

// Each drive puts one dust emitter on each wheel and the two exhausts on the exhaust point; getting out
// returns them, and the next drive of the same controller takes its own again.
TEST_F(TankController, EachDriveTakesItsOwnDustAndExhaust) {
    GetIn();
    const Ref<Game::Vehicle::TankController> first = Controller();
    const size_t wheels = first->AllWheelColliders().size();
    EXPECT_EQ(wheels, 10u);
    EXPECT_EQ(first->WheelParticles().size(), wheels);
    ASSERT_TRUE(first->NormalExhaust());
    EXPECT_EQ(first->NormalExhaust()->transform().parent().Get(), &tank->ExhaustGasPoint->transform());
    Drive(1.0f, 0.0f);
    engine.RunFor(4.0f);
    EXPECT_TRUE(first->HeavyExhaust()->emit);
    EXPECT_FALSE(first->NormalExhaust()->emit) << "at speed";
    EXPECT_TRUE(first->WheelParticles().front()->emit);
    Drive(0.0f, 0.0f);
    engine.RunFor(3.0f);
    GetOut();
    EXPECT_TRUE(first->WheelParticles().empty());
    EXPECT_FALSE(first->NormalExhaust());
    // The get-in button comes back 5 s after getting out.
    engine.RunFor(5.5f);
    GetIn();
    ASSERT_EQ(Controller(), first) << "the pool hands the same controller out again";
    EXPECT_EQ(first->WheelParticles().size(), wheels);
    for (size_t i = 0; i < wheels; ++i) {
        ASSERT_TRUE(first->WheelParticles()[i]);
        EXPECT_TRUE(first->WheelParticles()[i]->gameObject().activeInHierarchy());
        EXPECT_EQ(first->WheelParticles()[i]->transform().parent().Get(), &first->AllWheelColliders()[i]->transform());
    }
}

// A tank built without an exhaust point drives without exhaust, and gets out and in again cleanly.
TEST_F(TankController, ATankWithoutAnExhaustPointDrivesWithoutExhaust) {
    tank->ExhaustGasPoint = nullptr;
    GetIn();
    ASSERT_TRUE(Controller());
    Drive(1.0f, 1.0f);
    engine.RunFor(1.0f);
    EXPECT_FALSE(Controller()->NormalExhaust());
    EXPECT_FALSE(Controller()->HeavyExhaust());
    EXPECT_EQ(Controller()->WheelParticles().size(), 10u);
    Drive(0.0f, 0.0f);
    GetOut();
    GetIn();
    EXPECT_TRUE(interactions->inVehicle);
}

// A tank whose template lacks a third wheel on a side, or a track bone for a wheel model, is refused with
// the tank's name.
TEST_F(TankController, AMisbuiltTankIsRefusedWithItsName) {
    struct Case {
        const char* name;
        std::function<void(Game::Vehicle::DrivableTank&)> misbuild;
        const char* text;
    };
    const Case cases[] = {
        {"two wheels on the left", [](auto& t) { t.WheelCollidersLeft.resize(2); }, "three wheel colliders a side"},
        {"two wheels on the right", [](auto& t) { t.WheelCollidersRight.resize(2); }, "three wheel colliders a side"},
        {"a bone short", [](auto& t) { t.TrackBoneTransformsRight.pop_back(); }, "a track bone for each wheel model"},
    };
    const Game::Vehicle::DrivableTank pristine(*tank);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto object = engine::GameObject::Create("Misbuilt");
        const auto misbuilt = object->AddComponent<Game::Vehicle::DrivableTank>(pristine);
        c.misbuild(*misbuilt);
        const auto controller = engine::Object::Instantiate(tank->VehicleControllerPrefab)
                                    ->GetComponent<Game::Vehicle::TankController>();
        try {
            controller->Init(misbuilt);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Misbuilt DrivableTank needs " + std::string(c.text));
        }
        EXPECT_FALSE(controller->IsInitialized);
    }
}

}  // namespace
}  // namespace game_test
