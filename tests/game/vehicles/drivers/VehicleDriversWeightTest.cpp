// The choice of the driver template the traffic seats in a vehicle it spawns.

#include <gtest/gtest.h>

#include "content/templates/Drivers.h"
#include "content/templates/Vehicles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/drivers/VehicleDriversWeight.h"
#include "tests/game/vehicles/drivers/DriverFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::DummyDriver;

// Builds a small table of vehicle templates and driver prefabs, asks it for a driver for one
// vehicle after another, and compares the answer with the DummyDriver component on the prefab
// itself. Nothing is spawned, so a match means the same component, not a copy of it.
class VehicleDriversWeight : public DriverFixture {};

TEST_F(VehicleDriversWeight, AVehicleGetsTheDriverOfItsRowAndAnyOtherTheDefault) {
    const auto weights = engine::GameObject::Create("Weights")->AddComponent<Game::Traffic::VehicleDriversWeight>();
    // A second driver template of its own, for the taxi's row.
    const auto cabbie = engine::GameObject::Create("Cabbie");
    // Switched off before the DummyDriver is added, so the component joins an inactive object, as
    // a template and not a driver in the scene.
    cabbie->SetActive(false);
    const auto cabbieDriver = cabbie->AddComponent<DummyDriver>();
    const auto fallback = engine::Templates::Get(content::kCarDriverTemplate)->GetComponent<DummyDriver>();
    weights->DefaultDriver = fallback;
    const auto taxi = engine::Templates::Get(content::kTaxiTemplate)->GetComponent<DrivableVehicle>();
    const auto cervo = engine::Templates::Get(content::kCervoTemplate)->GetComponent<DrivableVehicle>();
    const auto police = engine::Templates::Get(content::kPoliceCarTemplate)->GetComponent<DrivableVehicle>();
    // It carries no DummyDriver, so drawing it yields an object but no driver.
    const auto noDriver = engine::GameObject::Create("Not a driver");
    // One entry of weight 1 per row leaves the draw a single outcome. The taxi's second row leads
    // to the default driver, so getting cabbieDriver proves that the first row wins.
    weights->VehicleDistributions = {
        {taxi, {{{cabbie, 1.0f}}}},
        {cervo, {{{noDriver, 1.0f}}}},
        {taxi, {{{engine::Templates::Get(content::kCarDriverTemplate), 1.0f}}}},
    };
    struct Case {
        const char* name;
        Ref<DrivableVehicle> vehicle;
        Ref<DummyDriver> expected;
    };
    const Case cases[] = {
        {"the first row of the taxi", taxi, cabbieDriver},
        {"a row whose draw is no driver", cervo, fallback},
        {"no row", police, fallback},
        {"no vehicle", nullptr, fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weights->GetVehicleDriver(c.vehicle), c.expected) << c.name;
}

}  // namespace
}  // namespace game_test
