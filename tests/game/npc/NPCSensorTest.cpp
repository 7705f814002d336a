// A fighting NPC's sight sensor: what enters it is offered as a target, what leaves it is withdrawn, and
// cars and their seats stay targets.

#include "game/npc/sensors/NPCSensor.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/npc/SmartNpcFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;

// Builds the things that pass the sensor: bodies with the entity beside the collider, and cars
// with the entity below it. The sensor treats the two differently when they leave.
class NPCSensorTest : public SmartNpcFixture {
protected:
    // A moving box with the entity on its own object, starting far outside the sensor.
    template <class T>
    Ref<T> Walker(const char* name, Faction faction) {
        const auto object = engine::GameObject::Create(name);
        object->SetLayer(content::layers::Character);
        object->transform().SetPosition({0.0f, 1.0f, 28.0f});
        object->AddComponent<engine::physics::BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
        // Kinematic, because the tests move it by setting its position; gravity would otherwise
        // pull it down between moves.
        object->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
        const auto entity = object->AddComponent<T>();
        entity->Faction = faction;
        entity->Initialization(true);
        return entity;
    }
    // A car: the status on a child, the collider on the root, with a driver.
    Ref<Game::Vehicle::VehicleStatus> Car(bool armoured, const Ref<HitEntity>& driver) {
        const auto root = engine::GameObject::Create("Car");
        root->SetLayer(content::layers::BigDynamic);
        root->transform().SetPosition({0.0f, 1.0f, 28.0f});
        root->AddComponent<engine::physics::BoxCollider>()->size = {2.0f, 1.0f, 4.0f};
        root->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
        root->AddComponent<Game::Vehicle::DrivableVehicle>()->CurrentDriver = driver;
        // The status hangs below the object with the collider, so a search from the collider up
        // through its parents does not meet it. The last test depends on this.
        const auto status = engine::GameObject::Create("Status", engine::MakeRef(root->transform()))
                                ->AddComponent<Game::Vehicle::VehicleStatus>();
        status->Faction = Faction::Mafia;
        status->IsArmored = armoured;
        status->Initialization(true);
        return status;
    }
    void MoveTo(const Ref<engine::Transform>& at, float z) {
        at->SetPosition({0.0f, 1.0f, z});
        // Entering and leaving are noticed by physics, so some steps have to run after each move
        // before the targets are read.
        engine.RunFor(0.1f);
    }
};

TEST_F(NPCSensorTest, AnEntityThatComesNearIsATargetAndOneThatLeavesIsWithdrawn) {
    const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
    const auto enemy = Walker<TracedBody>("Enemy", Faction::Mafia);
    const auto friendly = Walker<TracedBody>("Friend", Faction::Gang);
    // The friend goes in first and stays, so the list with the enemy alone shows that it was
    // refused and not merely late.
    MoveTo(engine::MakeRef(friendly->transform()), 10.0f);
    MoveTo(engine::MakeRef(enemy->transform()), 10.0f);
    EXPECT_EQ(fighter->TargetsInSight(), std::vector<Ref<HitEntity>>{Ref<HitEntity>(enemy)});
    // 40 is well beyond the sensor's reach, which is enough to have the enemy withdrawn although
    // it is alive.
    MoveTo(engine::MakeRef(enemy->transform()), 40.0f);
    EXPECT_TRUE(fighter->TargetsInSight().empty());
}

TEST_F(NPCSensorTest, ACarWhoseArmourShieldsItsDriverIsATargetItself) {
    struct Case {
        const char* name;
        bool armoured;
        bool carPrimary;
        bool driverSecondary;
    };
    // The armour decides which of the two is offered, and where: the car among the primary
    // targets, or its driver among the secondary ones.
    const Case cases[] = {
        {"an armoured car is the target", true, true, false},
        {"the driver of an open car is the target", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
        const auto driver = MakeBody("Driver", Faction::Mafia);
        const auto car = Car(c.armoured, driver);
        const Ref<engine::Transform> root(car->transform().parent());
        MoveTo(root, 10.0f);
        const auto& primary = fighter->TargetsInSight();
        const auto& secondary = fighter->SecondaryTargets();
        // Looks for the one entity instead of comparing whole lists, so car and driver are judged
        // separately.
        EXPECT_EQ(std::find(primary.begin(), primary.end(), Ref<HitEntity>(car)) != primary.end(), c.carPrimary);
        EXPECT_EQ(std::find(secondary.begin(), secondary.end(), Ref<HitEntity>(driver)) != secondary.end(),
                  c.driverSecondary);
        MoveTo(root, 40.0f);
        // Either the car or its driver was taken, never both, so one target remains in each case
        // after the car has gone.
        EXPECT_EQ(fighter->TargetsInSight().size() + fighter->SecondaryTargets().size(), 1u)
            << "leaving withdraws only an entity among the collider's parents: the car and its seat stay";
        // The fighter goes back by its parent, the pooled object, and the car is switched off, so
        // the next case starts with neither in the way.
        Pool().ReturnToPool(Ref<engine::GameObject>(fighter->transform().parent()->gameObject()));
        root->gameObject().SetActive(false);
    }
}

}  // namespace
}  // namespace game_test
