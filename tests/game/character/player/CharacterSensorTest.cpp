/*
 * Places cars around a trigger sphere and checks which of them the interactions manager lists as
 * nearest vehicles. The sensor's finds are read back through the manager supplied by the player
 * fixture, not from the sensor itself. Frames must run between placing the objects and reading the
 * list, because the overlap is found while the engine runs.
 */
#include "game/character/player/CharacterSensor.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class CharacterSensorTest : public game_test::PlayerFixture {
protected:
    CharacterSensorTest() { AddSectorManager(); }

    // The proximity volume on a kinematic body of its own, as it rides along with the player.
    Ref<GameObject> AddSensor(const Vector3& position) {
        const auto object = GameObject::Create("CharacterSensor");
        object->transform().SetPosition(position);
        const auto sphere = object->AddComponent<engine::physics::SphereCollider>();
        sphere->radius = 2.0f;
        sphere->isTrigger = true;
        object->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
        object->AddComponent<Game::Character::CharacterSensor>();
        return object;
    }

    static Ref<Game::Vehicle::DrivableVehicle> AddCar(const Vector3& position) {
        const auto car = GameObject::Create("Car");
        car->transform().SetPosition(position);
        // The collider sits on a child while DrivableVehicle is on the parent, so the sensor has
        // to get from the touched collider to the vehicle above it.
        const auto body = GameObject::Create("Body", Ref<engine::Transform>(car->transform()));
        body->transform().SetLocalPosition(Vector3::zero());
        body->AddComponent<engine::physics::BoxCollider>()->size = {2.0f, 1.5f, 4.0f};
        return car->AddComponent<Game::Vehicle::DrivableVehicle>();
    }
};

TEST_F(CharacterSensorTest, AVehicleWithinTheVolumeIsACandidateOnceAndOneOutsideIsNot) {
    // The body is 2 wide, so it spans x = 1.5 to 3.5 and cuts into the sphere, which reaches x =
    // 2, although the car's centre lies outside.
    const auto nearCar = AddCar({2.5f, 0.75f, 0.0f});
    AddCar({20.0f, 0.75f, 0.0f});
    AddSensor({0.0f, 1.0f, 0.0f});
    // Several frames of lasting overlap, so that a car added again on later frames would make the
    // list longer than one.
    Frames(10);
    const auto& candidates = interactions->NearestVehicles();
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates.front(), nearCar);
}

}  // namespace
