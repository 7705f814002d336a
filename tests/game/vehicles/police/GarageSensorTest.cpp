#include "game/vehicles/police/GarageSensor.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/respawn/ControlableObjectRespawner.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::ControlableObjectRespawner;

// The garage spot at the origin: a respawner that keeps a Cervo there and the sensor's volume over it.
class GarageSensor : public VehicleFixture {
protected:
    GarageSensor() {
        const auto spot = GameObject::Create("Garage Spot");
        respawner = spot->AddComponent<ControlableObjectRespawner>();
        respawner->ObjectPrefab = engine::Templates::Get(content::kCervoTemplate);
        const auto volume = GameObject::Create("Garage Sensor", engine::MakeRef(spot->transform()));
        volume->transform().SetLocalPosition(Vector3(0.0f, 1.2f, 0.0f));
        const auto box = volume->AddComponent<engine::physics::BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(3.0f, 2.0f, 5.5f);
        sensor = volume->AddComponent<::Game::Vehicle::GarageSensor>();
        sensor->GarageRespawner = respawner;
        engine.RunFor(0.5f);
    }

    static Ref<GameObject> Taxi() { return engine::Templates::Get(content::kTaxiTemplate); }
    Ref<GameObject> Current() const { return respawner->GetControlledObject(); }
    bool IsTaxi(const Ref<GameObject>& object) const { return object && Pool().PrefabOf(object) == Taxi(); }
    // Vehicles out of their pools within 3 m of the spot (a pool hands out the instance it took back last).
    static int VehiclesOnTheSpot() {
        int count = 0;
        for (const auto& vehicle : engine::Object::FindObjectsOfType<::Game::Vehicle::DrivableVehicle>()) {
            if (Pool().PrefabOf(Ref<GameObject>(vehicle->gameObject())) &&
                Vector3::Distance(vehicle->transform().position(), Vector3::zero()) < 3.0f)
                ++count;
        }
        return count;
    }

    Ref<ControlableObjectRespawner> respawner;
    Ref<::Game::Vehicle::GarageSensor> sensor;
};

// Its own car's body and wheels stand in the volume with its source box: that car is cleared, not taken for
// something in the way.
TEST_F(GarageSensor, ANewVehicleReplacesTheGaragesOwnCarOnTheSpot) {
    const Ref<GameObject> own = Current();
    ASSERT_TRUE(own);
    ASSERT_EQ(sensor->EnteredVehicles().size(), 1u);
    engine.RunFor(1.5f);
    sensor->SpawnNewVehicle(Taxi());
    EXPECT_NE(Current(), own) << "the old car went back to its pool";
    EXPECT_EQ(VehiclesOnTheSpot(), 1);
    EXPECT_TRUE(IsTaxi(Current()));
    EXPECT_LT(Vector3::Distance(Current()->transform().position(), Vector3::zero()), 0.1f);
    EXPECT_FALSE(sensor->SpawnRequested());
}

TEST_F(GarageSensor, ATrafficCarParkedOnTheSpotGoesBackToItsPoolForTheNewVehicle) {
    const Ref<GameObject> own = Current();
    own->transform().SetPosition(Vector3(30.0f, 0.0f, 0.0f));
    engine.RunFor(0.5f);
    const auto traffic = TakeCar(Vector3::zero(), content::kTaxiTemplate);
    engine.RunFor(1.5f);
    sensor->SpawnNewVehicle(Taxi());
    EXPECT_FALSE(IsTaxi(Current())) << "the garage's own car stands elsewhere: the spot waits for it";
    EXPECT_TRUE(Pool().PrefabOf(Ref<GameObject>(traffic->gameObject()))) << "nothing was cleared";
    EXPECT_EQ(respawner->ObjectPrefab, Taxi()) << "the next respawn brings the new vehicle";
    EXPECT_TRUE(sensor->SpawnRequested());
    Pool().ReturnToPool(own);
    engine.RunFor(1.2f);
    EXPECT_EQ(VehiclesOnTheSpot(), 1) << "the parked traffic car went, the new one came";
    EXPECT_TRUE(IsTaxi(Current()));
    EXPECT_LT(Vector3::Distance(Current()->transform().position(), Vector3::zero()), 0.1f);
}

// Something that is no vehicle keeps the spot occupied; the spawn waits and comes within a second or two
// of the spot being free.
TEST_F(GarageSensor, SomethingStandingOnTheSpotHoldsTheSpawnUntilItLeaves) {
    const Ref<GameObject> own = Current();
    const auto crate = AddWall(Vector3(1.0f, 1.0f, 2.0f), Vector3(0.6f, 0.6f, 0.6f), content::layers::SmallDynamic);
    crate->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
    engine.RunFor(1.5f);
    sensor->SpawnNewVehicle(Taxi());
    EXPECT_TRUE(sensor->SpawnRequested());
    EXPECT_EQ(Current(), own);
    engine.RunFor(2.0f);
    EXPECT_EQ(Current(), own) << "still occupied";
    crate->transform().SetPosition(Vector3(20.0f, 1.0f, 0.0f));
    engine.RunFor(2.2f);
    EXPECT_TRUE(IsTaxi(Current()));
    EXPECT_FALSE(sensor->SpawnRequested());
}

}  // namespace
}  // namespace game_test
