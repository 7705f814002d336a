// A parked car with its driver: the respawner keeps the car out, the spawner seats the driver.

#include "game/vehicles/drivers/VehicleDriverSpawner.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/world/respawn/ControlableObjectRespawner.h"
#include "tests/game/vehicles/drivers/DriverFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::DummyDriver;
using Spawner = Game::Vehicle::VehicleDriverSpawner;

class VehicleDriverSpawner : public DriverFixture {
protected:
    // Every instance the template's pool still has, taken out.
    static std::vector<Ref<GameObject>> TakeAll(const Ref<GameObject>& prefab) {
        std::vector<Ref<GameObject>> taken;
        while (const Ref<GameObject> instance = Pool().TryGetFromPool(prefab))
            taken.push_back(instance);
        return taken;
    }
    static void GiveBack(const std::vector<Ref<GameObject>>& taken) {
        for (const Ref<GameObject>& instance : taken)
            Pool().ReturnToPool(instance);
    }
    static int DriversOut() {
        int count = 0;
        for (const Ref<DummyDriver>& driver : engine::Object::FindObjectsOfType<DummyDriver>())
            count += InUse(*driver) ? 1 : 0;
        return count;
    }

    // The parked taxi's spot, away from what the test took out of the pools at the origin; enabled once the
    // test has set its pools up.
    void AddSpot() {
        const auto spot = GameObject::Create("Parked Taxi");
        spot->transform().SetPosition({40.0f, 0.0f, 40.0f});
        spot->SetActive(false);
        respawner = spot->AddComponent<Game::GlobalComponent::ControlableObjectRespawner>();
        respawner->ObjectPrefab = engine::Templates::Get(content::kTaxiTemplate);
        spawner = spot->AddComponent<Spawner>();
        spawner->DriverPrefab = engine::Templates::Get(content::kCarDriverTemplate);
        spot->SetActive(true);
        engine.RunFor(0.5f);
    }
    Ref<DrivableVehicle> Taxi() const {
        const Ref<GameObject> out = respawner->GetControlledObject();
        return out ? out->GetComponent<DrivableVehicle>() : nullptr;
    }

    Ref<Game::GlobalComponent::ControlableObjectRespawner> respawner;
    Ref<Spawner> spawner;
};

// Without a body to seat or a seat to hit, nobody sits: the taxi stands empty and sideless, and the spawner
// tries again a while later, seating the driver once the pool has one back.
TEST_F(VehicleDriverSpawner, AtTheLimitOfTheModelsOrTheSeatsPoolTheCarStandsEmptyAndIsSeatedLater) {
    for (const std::string_view full : {content::kCarDriverModelTemplate, content::kCarDriverSeatTemplate}) {
        SCOPED_TRACE(full);
        const std::vector<Ref<GameObject>> taken = TakeAll(engine::Templates::Get(full));
        AddSpot();
        const Ref<DrivableVehicle> taxi = Taxi();
        ASSERT_TRUE(taxi);
        EXPECT_FALSE(taxi->DummyDriver);
        EXPECT_FALSE(taxi->CurrentDriver);
        EXPECT_EQ(taxi->GetVehicleStatus()->Faction, Faction::NoneFaction);
        EXPECT_EQ(DriversOut(), 0) << "the driver taken for the seat went back";
        EXPECT_FALSE(spawner->SeatedVehicle());

        GiveBack(taken);
        engine.RunFor(Spawner::RetryInterval + 0.5f);
        EXPECT_EQ(spawner->SeatedVehicle(), taxi);
        ASSERT_TRUE(taxi->DummyDriver);
        EXPECT_TRUE(taxi->DummyDriver->HaveDriver());
        EXPECT_TRUE(taxi->CurrentDriver);
        EXPECT_EQ(DriversOut(), 1);
        engine::Object::Destroy(Ref<engine::Object>(respawner->gameObject()));
        Pool().ReturnToPool(Ref<GameObject>(taxi->gameObject()));
        engine.RunFor(0.5f);
    }
}

// A taxi pool at its limit spawns nothing at the spot; the spot tries again and has its taxi, driver and
// all, once one is back.
TEST_F(VehicleDriverSpawner, AtTheLimitOfTheCarsPoolTheSpotStaysEmptyAndIsFilledLater) {
    const std::vector<Ref<GameObject>> taken = TakeAll(engine::Templates::Get(content::kTaxiTemplate));
    ASSERT_FALSE(taken.empty());
    AddSpot();
    EXPECT_FALSE(respawner->GetControlledObject());
    EXPECT_EQ(DriversOut(), 0);
    Pool().ReturnToPool(taken.back());
    engine.RunFor(Game::GlobalComponent::ControlableObjectRespawner::RetryInterval + 0.5f);
    const Ref<DrivableVehicle> taxi = Taxi();
    ASSERT_TRUE(taxi);
    EXPECT_LT(engine::Vector3::Distance(taxi->transform().position(), respawner->transform().position()), 1.0f);
    ASSERT_TRUE(taxi->DummyDriver);
    EXPECT_TRUE(taxi->DummyDriver->HaveDriver());
    GiveBack(std::vector<Ref<GameObject>>(taken.begin(), taken.end() - 1));
}

}  // namespace
}  // namespace game_test
