/*
 * Follows a police car's siren from the hand-out of the car to its silence: switched off by hand,
 * returned to the pool, never started for want of a driver, or ended by the driver's exit. Each
 * test places the player first, spawns the car at the origin and then lets the engine run, because
 * the siren starts only after a short delay. The siren listens to its driver's exit event, so the
 * tests watch that event's listener count as well as the lights and the sound.
 */
#include "game/vehicles/police/PoliceSiren.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "tests/game/vehicles/autopilot/PoliceFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class PoliceSiren : public PoliceFixture {
protected:
    Ref<::Game::Vehicle::PoliceSiren> SirenOf() const { return car->GetComponent<::Game::Vehicle::PoliceSiren>(); }
    // True when either light shows, so a false answer means that both are dark.
    bool LightsShown(const ::Game::Vehicle::PoliceSiren& siren) const {
        return siren.RedLight->activeSelf() || siren.BlueLight->activeSelf();
    }
};

// From 0.2 s after the hand-out the siren sounds, the roof lights take turns every 0.5 s and the minimap
// marks every 15 frames; back in the pool with its driver aboard the siren is silent and lets go of him.
TEST_F(PoliceSiren, RunsWhileItsDriverSitsInAndLetsGoOfHimInThePool) {
    PlacePlayer(Vector3(0.0f, 0.0f, 80.0f), Vector3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(SpawnPolice(Vector3::zero()));
    const auto siren = SirenOf();
    const auto driver = DriverOf(car);
    ASSERT_TRUE(siren && driver);
    engine.RunFor(0.1f);
    EXPECT_FALSE(siren->Working()) << "the driver is seated first";
    engine.RunFor(0.15f);
    ASSERT_TRUE(siren->Working());
    EXPECT_EQ(siren->CurrentDummyDriver(), driver);
    EXPECT_TRUE(siren->SirenAudioSource->isPlaying());
    EXPECT_EQ(driver->DummyExitEvent.size(), 1u);
    const bool red = siren->ActiveRedLight();
    // Exactly one period, so the lights have changed once; two periods would bring the same light
    // back and hide the change.
    engine.RunFor(0.5f);
    EXPECT_NE(siren->ActiveRedLight(), red);
    // One flag drives both lights: red follows it and blue is its opposite, so exactly one of them
    // is lit.
    EXPECT_EQ(siren->RedLight->activeSelf(), siren->ActiveRedLight());
    EXPECT_NE(siren->BlueLight->activeSelf(), siren->ActiveRedLight());
    const bool mark = siren->ActiveRedMark();
    engine.RunFrames(15);
    EXPECT_NE(siren->ActiveRedMark(), mark);
    EXPECT_EQ(siren->RedMark->activeSelf(), siren->ActiveRedMark());

    siren->DeInit();
    EXPECT_TRUE(driver->DummyExitEvent.empty()) << "switched off, the siren lets go of its driver at once";
    // Started again without the delay, so that the pool receives a car whose siren is running.
    siren->InitDummyDriver();
    ASSERT_TRUE(siren->Working());
    Pool().ReturnToPool(Ref<GameObject>(car->gameObject()));
    EXPECT_FALSE(siren->Working());
    EXPECT_FALSE(siren->SirenAudioSource->isPlaying());
    EXPECT_FALSE(LightsShown(*siren));
    EXPECT_TRUE(driver->DummyExitEvent.empty()) << "the pooled driver keeps no listener of this car";
}

TEST_F(PoliceSiren, APoliceCarWithoutADriverStaysSilent) {
    // Without the table of driver weights the car is spawned with nobody at the wheel.
    traffic->VehicleDriversWeight = nullptr;
    PlacePlayer(Vector3(0.0f, 0.0f, 80.0f), Vector3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(SpawnPolice(Vector3::zero()));
    engine.RunFor(1.0f);
    EXPECT_FALSE(SirenOf()->Working());
    EXPECT_FALSE(LightsShown(*SirenOf()));
}

// The officer's get-out switches the siren off at its end.
TEST_F(PoliceSiren, GoesOffWhenTheDriverHasGotOut) {
    PlacePlayer(Vector3(0.0f, 0.0f, 80.0f), Vector3(0.0f, 0.0f, 3.0f));
    const auto pilot = SpawnPolice(Vector3::zero());
    engine.RunFor(0.6f);
    // A standing car with the player 15 m away is what makes the officer decide to get out.
    car->MainRigidbody()->SetVelocity(Vector3::zero());
    PlacePlayer(car->transform().position() + Vector3(0.0f, 0.0f, 15.0f));
    // DriverExit turns true when the exit begins and the siren stops only when it is over, hence
    // two separate waits.
    ASSERT_TRUE(RunUntil([&] { return pilot->DriverExit; }, 1.0f));
    EXPECT_TRUE(SirenOf()->Working()) << "until the officer is out";
    ASSERT_TRUE(RunUntil([&] { return !SirenOf()->Working(); }, 4.0f));
    EXPECT_FALSE(LightsShown(*SirenOf()));
}

}  // namespace
}  // namespace game_test
