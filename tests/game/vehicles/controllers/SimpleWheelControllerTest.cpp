/*
 * Runs one wheel controller through a list of scene changes and checks after every engine step
 * where its model stands. A second transform, the twin, is moved under the model's current parent
 * and given the wheel's world pose unconditionally, so it serves as the expected result. The
 * changes pile up: each row starts from the scene the rows before it left, so their order matters.
 */
#include "game/vehicles/controllers/SimpleWheelController.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// Compares without tolerance, so both transforms must reach their pose through the same parent and
// the same arithmetic. A quaternion and its negation count as different here, though they are the
// same rotation.
bool SameLocalPose(const Transform& a, const Transform& b) {
    const Vector3 p = a.localPosition();
    const Vector3 q = b.localPosition();
    const Quaternion r = a.localRotation();
    const Quaternion s = b.localRotation();
    return p.x == q.x && p.y == q.y && p.z == q.z && r.x == s.x && r.y == s.y && r.z == s.z && r.w == s.w;
}

// The model is written only when its pose would change; each frame it must stand where a fresh write
// of the wheel's pose puts a twin model under the same parent, whatever moved in between.
TEST(SimpleWheelController, TheModelAlwaysStandsWhereAFreshWritePutsIt) {
    engine::Engine engine;
    const Ref<GameObject> car = GameObject::Create("Car");
    car->transform().SetPositionAndRotation(Vector3(3.0f, 0.7f, -2.0f), Quaternion::Euler(0.0f, 37.0f, 0.0f));
    // Kinematic, so gravity does not move the car and only the rows below change the scene.
    car->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
    const Ref<GameObject> wheelObject = GameObject::Create("Wheel", engine::MakeRef(car->transform()));
    wheelObject->transform().SetLocalPosition(Vector3(0.8f, -0.2f, 1.3f));
    const Ref<engine::physics::WheelCollider> wheel = wheelObject->AddComponent<engine::physics::WheelCollider>();
    const Ref<GameObject> models = GameObject::Create("Models", engine::MakeRef(car->transform()));
    const Ref<Transform> model = engine::MakeRef(GameObject::Create("Model", engine::MakeRef(models->transform()))->transform());
    // Shares its parent with the first model, so swapping the two changes the model but not the
    // parent.
    const Ref<Transform> other = engine::MakeRef(GameObject::Create("Other", engine::MakeRef(models->transform()))->transform());
    const Ref<Transform> twin = engine::MakeRef(GameObject::Create("Twin")->transform());
    const Ref<Game::Vehicle::SimpleWheelController> controller =
        wheelObject->AddComponent<Game::Vehicle::SimpleWheelController>();
    controller->WheelModel = model;

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the first frame", [] {}},
        {"nothing moved", [] {}},
        {"someone else moved the model", [&] { model->SetLocalPosition(Vector3(9.0f, 9.0f, 9.0f)); }},
        {"the model's parent moved", [&] { models->transform().SetLocalPosition(Vector3(0.0f, 0.5f, 0.0f)); }},
        {"the model's parent turned", [&] { models->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 20.0f)); }},
        {"the wheel steered", [&] { wheel->steerAngle = 15.0f; }},
        {"the car moved", [&] { car->transform().SetPosition(Vector3(4.0f, 0.7f, -2.0f)); }},
        // A model written as many times as the one before it, under the same parent.
        {"another model given", [&] {
             // Brings the write count level, so count and parent alone cannot tell the two models
             // apart. Repeating the same position has to raise the count, or the loop would not
             // end.
             while (other->writeVersion() < model->writeVersion())
                 other->SetLocalPosition(Vector3(5.0f, 5.0f, 5.0f));
             controller->WheelModel = other;
         }},
        {"the model put under another parent", [&] { other->SetParent(engine::MakeRef(car->transform())); }},
        {"nothing moved again", [] {}},
    };
    for (const Step& step : steps) {
        step.change();
        engine.Step();
        // Read afresh for each row, because a row may have swapped the model.
        const Transform& placed = *controller->WheelModel;
        // The twin's old world pose need not be kept, as both parts of it are overwritten below.
        twin->SetParent(placed.parent(), false);
        Vector3 position;
        Quaternion rotation;
        // Asked for after the step, so it includes the row's steering or car movement.
        wheel->GetWorldPose(position, rotation);
        twin->SetPositionAndRotation(position, rotation);
        EXPECT_TRUE(SameLocalPose(placed, *twin)) << step.what;
    }
}

}  // namespace
