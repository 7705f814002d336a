// A car of the car park shot with rockets on the game scene: it smokes thicker band by band, burns, and
// explodes into a wreck that throws its wheels off to both sides; 5 s later the wreck is back in its pool
// with its wheels on, and the car is in its own pool, whole again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::PoolManager;
using Game::Vehicle::DestroyedCar;
using Game::Vehicle::DrivableVehicle;
using Smoke = Game::Vehicle::VehicleStatus::SmokeState;

// The middle bay of the car park, behind the start point.
const Vector3 kMiddleBay(0.0f, 0.0f, -30.0f);

// Gives the first car whose position lies within 1.5 m of the spot, measured in all three axes, or
// null when there is none, so the caller asserts on the result before using it.
Ref<DrivableVehicle> CarNear(const Vector3& spot) {
    for (const auto& car : engine::Object::FindObjectsOfType<DrivableVehicle>()) {
        if (Vector3::Distance(car->transform().position(), spot) < 1.5f)
            return car;
    }
    return nullptr;
}

// The pool manager can name the prefab of an object only while that object is out of its pool, so
// a null answer reads as waiting in the pool. The test uses this both ways, for the car and for
// the wreck.
bool HandedOut(const engine::Component& component) {
    return PoolManager::Instance().PrefabOf(Ref<GameObject>(component.gameObject())) != nullptr;
}

// The search by type may also turn up wrecks that wait in their pool, so only the ones handed out
// are kept. The count is then the number of wrecks actually lying in the scene.
std::vector<Ref<DestroyedCar>> Wrecks() {
    std::vector<Ref<DestroyedCar>> found;
    for (const auto& wreck : engine::Object::FindObjectsOfType<DestroyedCar>()) {
        if (HandedOut(*wreck))
            found.push_back(wreck);
    }
    return found;
}

// An empty string stands for no smoke, so a missing effect fails the name comparison instead of
// being dereferenced.
std::string SmokeShown(const Game::Vehicle::VehicleStatus& status) {
    return status.currentSmoke ? status.currentSmoke->name() : "";
}

TEST(CarWreckPlaythrough, RocketsSmokeAndBurnACarIntoAFlungWreckAndBothGoBackToTheirPools) {
    GameSceneRun run;
    run.PlayFile("CarWreck.input");
    run.RunUntil(0.5);
    const auto car = CarNear(kMiddleBay);
    ASSERT_TRUE(car) << "the middle bay's car from its pool";
    ASSERT_TRUE(HandedOut(*car));
    // The status is fetched while the car is in play and kept to the end, so that the last checks
    // can read the same car after it has gone back to its pool.
    const auto status = car->GetVehicleStatus();
    const float full = status->Health.Max;
    int deaths = 0;
    // A counter rather than a flag, so that a death reported twice fails the later check for
    // exactly one.
    status->DiedEvent.Add([&deaths] { ++deaths; });

    run.RunUntil(9.0);
    EXPECT_LT(status->Health.Current, full) << "the rockets strike it";
    EXPECT_EQ(status->currentSmokeState, Smoke::None) << "above 70 %";
    run.RunUntil(11.0);
    EXPECT_EQ(status->currentSmokeState, Smoke::Low);
    EXPECT_EQ(SmokeShown(*status), "CarSmokeLow(Clone)");
    run.RunUntil(14.0);
    EXPECT_EQ(status->currentSmokeState, Smoke::Medium);
    EXPECT_EQ(SmokeShown(*status), "CarSmokeMedium(Clone)");
    EXPECT_FALSE(status->burned);
    run.RunUntil(18.5);
    EXPECT_EQ(status->currentSmokeState, Smoke::Critical);
    EXPECT_EQ(SmokeShown(*status), "CarSmokeCritical(Clone)");
    EXPECT_TRUE(status->burned) << "the last band sets it on fire";
    // From 18.5 s to 20.5 s is two seconds of fire at 10 a second, hence the 20 below. The narrow
    // tolerance also shows that no rocket struck in between.
    const float burning = status->Health.Current;
    run.RunUntil(20.5);
    EXPECT_NEAR(status->Health.Current, burning - 20.0f, 0.01f) << "the fire takes 10 a second";
    EXPECT_EQ(status->LastDamageType, DamageType::Instant);

    run.RunUntil(21.5);
    EXPECT_EQ(deaths, 1) << "the next rocket";
    EXPECT_FALSE(HandedOut(*car)) << "the car went back to its pool";
    EXPECT_FALSE(car->gameObject().activeInHierarchy());
    const auto wrecks = Wrecks();
    // Must stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(wrecks.size(), 1u);
    const Ref<DestroyedCar> wreck = wrecks[0];
    EXPECT_LT(Vector3::Distance(wreck->transform().position(), kMiddleBay), 4.0f) << "where the car stood";
    // The dot product with the wreck's right axis gives a wheel's signed distance to the side in
    // metres: a wheel 1.5 m to the left gives -1.5 and passes the check below -1. It holds
    // whichever way the wreck came to face.
    const auto& wreckAt = wreck->transform();
    for (const auto& wheel : wreck->LeftWheels) {
        EXPECT_FALSE(wheel->transform().IsChildOf(wreckAt)) << "flung off";
        EXPECT_LT(Vector3::Dot(wheel->transform().position() - wreckAt.position(), wreckAt.right()), -1.0f)
            << "to the left";
    }
    for (const auto& wheel : wreck->RightWheels) {
        EXPECT_FALSE(wheel->transform().IsChildOf(wreckAt)) << "flung off";
        EXPECT_GT(Vector3::Dot(wheel->transform().position() - wreckAt.position(), wreckAt.right()), 1.0f)
            << "to the right";
    }
    EXPECT_FLOAT_EQ(GameSceneRun::Body()->Health.Current, GameSceneRun::Body()->Health.Max)
        << "20 m away, and the blasts spare whoever set them off";

    // The car was still burning at 20.5 s and was a wreck by 21.5 s, so the wreck's 5 s end
    // between 25.5 s and 26.5 s. An earlier check could come too soon.
    run.RunUntil(26.5);
    EXPECT_FALSE(HandedOut(*wreck)) << "the wreck went back after 5 s";
    for (const auto& wheel : wreck->LeftWheels)
        EXPECT_TRUE(wheel->transform().IsChildOf(wreck->transform())) << "with its wheels on";
    for (const auto& wheel : wreck->RightWheels)
        EXPECT_TRUE(wheel->transform().IsChildOf(wreck->transform())) << "with its wheels on";
    EXPECT_FALSE(status->IsDead()) << "the car waits in its pool whole again";
    EXPECT_FLOAT_EQ(status->Health.Current, full);
    EXPECT_EQ(status->currentSmokeState, Smoke::None);
}

}  // namespace
}  // namespace game_test
