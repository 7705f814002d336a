/*
 * Takes one scene through a chain of changes to parents, vehicles and active state, and after each
 * compares what a single VehicleAboveCollider returns with a direct GetComponentInParent search
 * from the same collider. The steps build on one another, so their order matters: each starts from
 * the hierarchy the previous one left.
 */
#include "game/character/player/VehicleAboveCollider.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicles/DrivableVehicle.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Game::Vehicle::DrivableVehicle;

// The kept answer must be the one a fresh search gives after every kind of change between two questions.
TEST(VehicleAboveCollider, AnswersAsTheSearchAfterEveryChange) {
    engine::Engine engine;
    const Ref<GameObject> car = GameObject::Create("Car");
    const Ref<GameObject> body = GameObject::Create("Body", engine::MakeRef(car->transform()));
    const Ref<engine::physics::BoxCollider> box = body->AddComponent<engine::physics::BoxCollider>();
    const Ref<GameObject> truck = GameObject::Create("Truck");
    const Ref<DrivableVehicle> truckVehicle = truck->AddComponent<DrivableVehicle>();
    // The bumper stays under the car throughout, so its answers differ from the box's once the box
    // moves to the truck.
    const Ref<engine::physics::BoxCollider> bumper =
        GameObject::Create("Bumper", engine::MakeRef(car->transform()))->AddComponent<engine::physics::BoxCollider>();
    Ref<DrivableVehicle> carVehicle;
    Ref<DrivableVehicle> own;

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Where the box stays active, its expected vehicle goes from none to the car's, the truck's,
    // its own, the truck's again, none, and back to the car's.
    const Step steps[] = {
        {"no vehicle above", [] {}},
        {"a vehicle added on the parent", [&] { carVehicle = car->AddComponent<DrivableVehicle>(); }},
        {"the collider moved under another vehicle", [&] {
             body->transform().SetParent(engine::MakeRef(truck->transform()));
         }},
        {"one on the collider's own object", [&] { own = body->AddComponent<DrivableVehicle>(); }},
        {"its object made inactive", [&] { body->SetActive(false); }},
        {"and active again", [&] { body->SetActive(true); }},
        {"that one destroyed at once", [&] { engine::Object::DestroyImmediate(own); }},
        {"the vehicle above destroyed at the end of the frame", [&] {
             // Destroy waits for the end of the frame, so without this step the vehicle would
             // still be there when the answers are compared.
             engine::Object::Destroy(truckVehicle);
             engine.Step();
         }},
        {"moved back under the car", [&] { body->transform().SetParent(engine::MakeRef(car->transform())); }},
    };
    // Made once, outside the loop, so that answers kept from earlier steps are still there to go
    // stale.
    Game::Character::VehicleAboveCollider vehicles;
    for (const Step& step : steps) {
        step.change();
        for (const Ref<engine::physics::BoxCollider>& collider : {box, bumper}) {
            const Ref<DrivableVehicle> expected = collider->GetComponentInParent<DrivableVehicle>();
            EXPECT_EQ(vehicles.Find(*collider), expected) << step.what << " " << collider->gameObject().name();
        }
        // The box is asked again after the bumper with nothing changed in between, so a kept
        // answer must not be mixed up with another collider's.
        EXPECT_EQ(vehicles.Find(*box), box->GetComponentInParent<DrivableVehicle>()) << step.what << ", again";
    }
}

}  // namespace
