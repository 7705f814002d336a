// A car's damage: smoke by health band, fire, repair, and death into a wreck, an explosion and the pool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/Wrecks.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DestroyedCar;
using Smoke = Game::Vehicle::VehicleStatus::SmokeState;

// Adds shortcuts for setting a car's health by share and for finding wrecks in play. The class
// hides the game's class of the same name, which is why that one is written with its namespace
// throughout.
class VehicleStatus : public game_test::VehicleFixture {
protected:
    VehicleStatus() { MakeFactions(); }

    static Ref<Game::Vehicle::VehicleStatus> StatusOf(const Ref<Game::Vehicle::DrivableVehicle>& car) {
        return car->GetVehicleStatus();
    }
    // Names the smoke object now attached to the car. Without smoke the reference is null and has
    // no name to read, hence the early return.
    static std::string SmokeShown(const Game::Vehicle::VehicleStatus& status) {
        if (!status.currentSmoke)
            return "";
        return status.currentSmoke->name();
    }
    // Turns a wanted share of full health into the damage that leads there: with 80 of 100 left, a
    // share of 0.75 gives a hit of 5. The share must lie below the current one, or the damage
    // comes out negative, and the status must take the hit in full.
    static void HitDownTo(Game::Vehicle::VehicleStatus& status, float share) {
        status.OnHit(DamageType::Bullet, nullptr, status.Health.Current - share * status.Health.Max, Vector3::zero(),
                     Vector3::forward(), 0.0f);
    }
    static std::vector<Ref<DestroyedCar>> Wrecks() {
        std::vector<Ref<DestroyedCar>> found;
        for (const auto& wreck : engine::Object::FindObjectsOfType<DestroyedCar>()) {
            // The pool knows a prefab only for objects it has handed out, so wrecks already
            // returned to it are left out.
            if (Pool().PrefabOf(Ref<GameObject>(wreck->gameObject())))
                found.push_back(wreck);
        }
        return found;
    }
};

TEST_F(VehicleStatus, SmokeThickensByBandInWholeTenthsAndTheLastBandBurns) {
    struct Case {
        float share;
        Smoke state;
        const char* smoke;
    };
    // The shares must fall from row to row, because one car goes through them all and each hit
    // starts from the health the last one left. The row that starts the fire comes last, so
    // burning cannot disturb the others.
    const Case cases[] = {
        {0.8f, Smoke::None, ""},
        {0.75f, Smoke::Low, "CarSmokeLow(Clone)"},
        {0.65f, Smoke::Low, "CarSmokeLow(Clone)"},
        {0.45f, Smoke::Medium, "CarSmokeMedium(Clone)"},
        {0.25f, Smoke::Critical, "CarSmokeCritical(Clone)"},
    };
    const auto car = TakeCar(Vector3(0.0f, 0.0f, 10.0f));
    engine.RunFrames(2);
    const auto status = StatusOf(car);
    for (const Case& c : cases) {
        HitDownTo(*status, c.share);
        EXPECT_EQ(status->currentSmokeState, c.state) << c.share;
        EXPECT_EQ(SmokeShown(*status), c.smoke) << c.share;
    }
    EXPECT_TRUE(status->burned) << "the last band sets it on fire";
    const float burning = status->Health.Current;
    // The loss comes in whole steps: a steady 10 a second would take 20.5 in 2.05 s and miss the
    // 0.01 tolerance. The extra 0.05 s keeps the step due at 2 s inside the run.
    engine.RunFor(2.05f);
    EXPECT_NEAR(status->Health.Current, burning - 20.0f, 0.01f) << "10 a second";
    // HitDownTo deals Bullet damage, so Instant shows that the fire dealt the last of it.
    EXPECT_EQ(status->LastDamageType, DamageType::Instant);
}

TEST_F(VehicleStatus, AHitLeavingAbout5PercentKeepsTheStateAndARepairPutsTheFireOut) {
    const auto car = TakeCar(Vector3(0.0f, 0.0f, 10.0f));
    engine.RunFrames(2);
    const auto status = StatusOf(car);
    HitDownTo(*status, 0.15f);
    ASSERT_EQ(status->currentSmokeState, Smoke::Critical);
    HitDownTo(*status, 0.05f);
    EXPECT_EQ(status->currentSmokeState, Smoke::Critical) << "a rounded share of 0 changes nothing";
    // No frame runs between the hits and the repair, so 0.05 plus 0.6 leaves about 0.65, which is
    // in the Low band.
    status->Repair(status->Health.Max * 0.6f);
    EXPECT_FALSE(status->burned);
    EXPECT_EQ(status->currentSmokeState, Smoke::Low);
    EXPECT_EQ(SmokeShown(*status), "CarSmokeLow(Clone)");
    const float repaired = status->Health.Current;
    // Two seconds of fire would cost about 20 health, so an unchanged value proves that the
    // burning itself stopped and not just its flag.
    engine.RunFor(2.0f);
    EXPECT_FLOAT_EQ(status->Health.Current, repaired) << "no more fire";
}

TEST_F(VehicleStatus, ADeadCarLeavesAFlungWreckAndAnExplosionAndGoesBackToItsPool) {
    const auto car = TakeCar(Vector3(0.0f, 0.0f, 10.0f));
    const auto bystander = MakeBody("Bystander", Faction::Civilian);
    bystander->transform().SetPosition(Vector3(3.0f, 0.5f, 10.0f));
    bystander->gameObject().SetLayer(content::layers::Character);
    // Gives the explosion a small body to reach, 3 m to the side of the car.
    bystander->gameObject().AddComponent<engine::physics::BoxCollider>()->size = Vector3::one() * 0.5f;
    engine.RunFrames(2);
    const auto status = StatusOf(car);
    int deaths = 0;
    status->DiedEvent.Add([&deaths] { ++deaths; });
    // One hit far above the car's health. No frame runs before the checks on the event, pool,
    // wreck, bystander and wheels, so all of that must happen inside this call.
    status->OnHit(DamageType::Bullet, player, 5000.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(Pool().PrefabOf(Ref<GameObject>(car->gameObject()))) << "the car went back to its pool";
    const auto wrecks = Wrecks();
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_LT(Vector3::Distance(wrecks[0]->transform().position(), Vector3(0.0f, 0.0f, 10.0f)), 0.01f);
    EXPECT_LT(bystander->Health.Current, 100.0f) << "the explosion";
    for (const auto& wheel : wrecks[0]->LeftWheels)
        EXPECT_FALSE(wheel->transform().IsChildOf(wrecks[0]->transform())) << "flung off";
    engine.RunFor(0.5f);
    EXPECT_GT(wrecks[0]->transform().position().y, 0.5f) << "the wreck is thrown up";
    // The car faced +Z, so its left is -X: each front entry must have flown more than 1 m outwards
    // from the wreck on its own side.
    EXPECT_LT(wrecks[0]->LeftWheels[0]->transform().position().x, wrecks[0]->transform().position().x - 1.0f);
    EXPECT_GT(wrecks[0]->RightWheels[0]->transform().position().x, wrecks[0]->transform().position().x + 1.0f);

    // With the 0.5 s above this makes 5.1 s, just past the wreck's 5 s. The wreck is pooled, not
    // destroyed, so the reference still serves to check that its wheels were attached again.
    engine.RunFor(4.6f);
    EXPECT_TRUE(Wrecks().empty()) << "the wreck went back after 5 s";
    for (const auto& wheel : wrecks[0]->LeftWheels)
        EXPECT_TRUE(wheel->transform().IsChildOf(wrecks[0]->transform())) << "with its wheels";

    // The same object comes back, so its death, lost health and smoke must have been reset on the
    // way; otherwise the pool would hand out a dead car.
    const auto again = TakeCar(Vector3(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(again, car) << "the pool hands the car out again";
    EXPECT_FALSE(StatusOf(again)->IsDead());
    EXPECT_FLOAT_EQ(StatusOf(again)->Health.Current, StatusOf(again)->Health.Max);
    EXPECT_EQ(StatusOf(again)->currentSmokeState, Smoke::None);
}

TEST_F(VehicleStatus, AChainOfCarsThreeMetresApartExplodesEachOnce) {
    std::vector<Ref<Game::Vehicle::DrivableVehicle>> cars;
    std::vector<int> deaths(4, 0);
    for (int i = 0; i < 4; ++i)
        // Side by side, 3 m between a car's side and the next.
        cars.push_back(TakeCar(Vector3(4.8f * static_cast<float>(i), 0.0f, 10.0f)));
    engine.RunFrames(2);
    for (int i = 0; i < 4; ++i) {
        // Health is set directly, without a hit, and low enough for a neighbour's explosion to
        // kill.
        StatusOf(cars[i])->Health.Current = 10.0f;
        // The index is captured by value because the loop moves on, while the counters are shared
        // by reference and have to outlive the cars' deaths.
        StatusOf(cars[i])->DiedEvent.Add([&deaths, i] { ++deaths[static_cast<size_t>(i)]; });
    }
    // Only the first car is shot; the others must die from the explosions, within this one call. A
    // car caught again by a neighbour's blast after its death would show a count of 2.
    StatusOf(cars[0])->OnHit(DamageType::Bullet, player, 50.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_EQ(deaths, std::vector<int>(4, 1));
    EXPECT_EQ(Wrecks().size(), 4u);
}

// Keeps each offer open until the test answers it, or declines it at once when told to.
class HeldAds : public Game::UI::HelpfullAdsManager {
    ENGINE_COMPONENT(HeldAds)

public:
    void OfferAssistance(Game::UI::HelpfullAdsType type, const HelpCallback& callback) override {
        offers.push_back(type);
        pending = callback;
        if (declineAtOnce)
            pending(false);
    }

    // Grows with every offer, while the callback below is only the latest one.
    std::vector<Game::UI::HelpfullAdsType> offers;
    HelpCallback pending;
    bool declineAtOnce = false;
};

TEST_F(VehicleStatus, ThePlayersOwnCarHitIntoTheLastBandOffersARepairAndTakesNoDamageUntilAnswered) {
    const auto ads = GameObject::Create("Ads")->AddComponent<HeldAds>();
    const auto stranger = TakeCar(Vector3(-10.0f, 0.0f, 10.0f));
    const auto own = TakeCar(Vector3(0.0f, 0.0f, 10.0f));
    engine.RunFrames(2);
    // These two fields together make the second car the player's own; the first stays a stranger's
    // for comparison.
    interactions->inVehicle = true;
    interactions->LastDrivableVehicle = own;

    HitDownTo(*StatusOf(stranger), 0.15f);
    EXPECT_TRUE(ads->offers.empty()) << "only the player's own car is offered a repair";
    EXPECT_TRUE(StatusOf(stranger)->burned) << "it took the hit";

    const auto status = StatusOf(own);
    HitDownTo(*status, 0.5f);
    EXPECT_TRUE(ads->offers.empty()) << "Medium is not the last band";
    const float before = status->Health.Current;
    // This hit is held back by the offer, so health stays at the value saved before it.
    HitDownTo(*status, 0.15f);
    ASSERT_EQ(ads->offers, std::vector<Game::UI::HelpfullAdsType>{Game::UI::HelpfullAdsType::VehicleRepair});
    EXPECT_FLOAT_EQ(status->Health.Current, before) << "no damage while the offer is open";
    EXPECT_FALSE(status->burned);

    ASSERT_TRUE(ads->pending);
    ads->pending(false);
    EXPECT_FALSE(status->Immortal) << "whatever the answer";
    ads->declineAtOnce = true;
    HitDownTo(*status, 0.15f);
    // One offer was held open earlier; the declined hit and the first burn add two more, which
    // makes 3.
    EXPECT_EQ(ads->offers.size(), 3u) << "the hit and the fire's first burn each offer again";
    EXPECT_LT(status->Health.Current, before) << "a declined offer lets the hit through";
    EXPECT_TRUE(status->burned);
}

TEST_F(VehicleStatus, ACarPlacedInTheSceneIsDestroyedOnItsDeathAndLeavesOnlyItsWreck) {
    // Instantiated directly, so the pool has no record of this car and cannot take it back.
    const auto placed = engine::Object::Instantiate(engine::Templates::Get(content::kCervoTemplate),
                                                    Vector3(0.0f, 0.0f, 10.0f), engine::Quaternion::identity());
    engine.RunFrames(2);
    const auto status = placed->GetComponent<Game::Vehicle::DrivableVehicle>()->GetVehicleStatus();
    status->OnHit(DamageType::Bullet, player, 5000.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    // The car's removal is checked only after a frame has passed; its reference then tests false.
    engine.RunFrames(1);
    EXPECT_FALSE(placed) << "the pool refused it, so it is gone";
    EXPECT_EQ(Wrecks().size(), 1u);
}

}  // namespace
