#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsScene.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine::physics::test {
namespace {

constexpr float kGravity = 9.81f;

struct Vehicle {
    Ref<Rigidbody> body;
    std::vector<Ref<WheelCollider>> wheels;

    void Drive(float torque, int fromWheel = 0) const {
        for (size_t i = static_cast<size_t>(fromWheel); i < wheels.size(); ++i) {
            wheels[i]->motorTorque = torque;
        }
    }
    void Brake(float torque) const {
        for (const auto& wheel : wheels) {
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = torque;
        }
    }
    float ForwardSpeed() const { return Vector3::Dot(body->velocity(), body->transform().forward()); }
};

// Wheels at the given local positions, whose suspension rays start inside the chassis box.
Vehicle MakeVehicle(float mass, const Vector3& chassis, const std::vector<Vector3>& wheelPositions) {
    Vehicle vehicle;
    const Ref<GameObject> root = GameObject::Create("Vehicle");
    root->transform().SetPosition({0, 1.0f, 0});
    root->AddComponent<BoxCollider>()->size = chassis;
    vehicle.body = root->AddComponent<Rigidbody>();
    vehicle.body->mass = mass;
    vehicle.body->SetCenterOfMass({0, -0.3f, 0});
    for (const Vector3& position : wheelPositions) {
        const Ref<GameObject> object = GameObject::Create("Wheel", Ref<Transform>(&root->transform()));
        object->transform().SetLocalPosition(position);
        const Ref<WheelCollider> wheel = object->AddComponent<WheelCollider>();
        wheel->radius = 0.4f;
        wheel->suspensionDistance = 0.3f;
        wheel->suspensionSpring = {35000.0f, 4500.0f, 0.5f};
        vehicle.wheels.push_back(wheel);
    }
    return vehicle;
}

// Front wheels first, then the driven rear wheels.
Vehicle Car(float mass) {
    return MakeVehicle(
        mass, {1.8f, 0.5f, 4.0f},
        {{-0.8f, -0.1f, 1.4f}, {0.8f, -0.1f, 1.4f}, {-0.8f, -0.1f, -1.4f}, {0.8f, -0.1f, -1.4f}});
}

TEST(WheelCollider, MotorTorqueGivesTheSpeedTorqueRadiusAndMassPredict) {
    PhysicsScene scene;
    PhysicsScene::Ground({400, 1, 400});
    const Vehicle car = Car(1000.0f);
    scene.engine.RunFor(1.0f);
    for (const auto& wheel : car.wheels) {
        EXPECT_TRUE(wheel->isGrounded());
    }
    // The chassis rests on its springs, clear of the ground.
    EXPECT_GT(car.body->position().y - 0.25f, 0.2f);

    const float torque = 300.0f;
    car.Drive(torque, 2);
    scene.engine.RunFor(3.0f);
    const float expected = 2.0f * torque / 0.4f / 1000.0f * 3.0f;
    EXPECT_NEAR(car.ForwardSpeed(), expected, 0.2f * expected);
    EXPECT_GT(car.wheels[0]->rpm(), 0.0f);
    EXPECT_NEAR(car.wheels[0]->rpm(), car.ForwardSpeed() / (2.0f * 3.14159265f * 0.4f) * 60.0f, 5.0f);
    EXPECT_GT(car.body->transform().up().y, 0.99f);
}

TEST(WheelCollider, FullBrakesStopWithinTheFrictionDistance) {
    PhysicsScene scene;
    PhysicsScene::Ground({400, 1, 400});
    const Vehicle car = Car(1200.0f);
    scene.engine.RunFor(1.0f);
    const float speed = 15.0f;
    car.body->SetVelocity(car.body->transform().forward() * speed);
    scene.engine.Step();
    const float start = car.body->position().z;
    car.Brake(100000.0f);
    for (int i = 0; i < 500 && car.body->velocity().magnitude() > 0.05f; ++i) {
        scene.engine.Step();
    }
    const float distance = car.body->position().z - start;
    const float expected = speed * speed / (2.0f * 1.0f * kGravity);
    EXPECT_NEAR(distance, expected, 0.2f * expected);
    // Held brakes keep it there.
    scene.engine.RunFor(1.0f);
    EXPECT_NEAR(car.body->position().z - start, distance, 0.05f);
    EXPECT_NEAR(car.wheels[0]->rpm(), 0.0f, 1.0f);
}

// A car left standing settles on its springs and sleeps like any body at rest: its wheels keep their contact
// and stop turning, its pose stays; a motor's torque wakes it and drives it off, and so does a push.
TEST(WheelCollider, ACarLeftStandingSleepsOnItsWheelsUntilAMotorOrAPushWakesIt) {
    PhysicsScene scene;
    PhysicsScene::Ground({400, 1, 400});
    const Vehicle car = Car(1000.0f);
    scene.engine.RunFor(4.0f);
    ASSERT_TRUE(car.body->IsSleeping());
    const Vector3 resting = car.body->position();
    scene.engine.RunFor(1.0f);
    EXPECT_TRUE(car.body->IsSleeping());
    EXPECT_EQ(car.body->position(), resting);
    for (const auto& wheel : car.wheels) {
        EXPECT_TRUE(wheel->isGrounded());
        EXPECT_EQ(wheel->rpm(), 0.0f);
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        // Each wheel still holds its share of the car's weight.
        EXPECT_NEAR(hit.force, 1000.0f * kGravity / 4.0f, 1000.0f);
    }
    // A wheel switched off and on again while the car sleeps finds the ground again.
    car.wheels[0]->SetEnabled(false);
    scene.engine.Step();
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    car.wheels[0]->SetEnabled(true);
    scene.engine.Step();
    EXPECT_TRUE(car.body->IsSleeping());
    EXPECT_TRUE(car.wheels[0]->isGrounded());

    car.Drive(300.0f, 2);
    scene.engine.Step();
    EXPECT_FALSE(car.body->IsSleeping());
    scene.engine.RunFor(1.0f);
    EXPECT_GT(car.ForwardSpeed(), 0.5f);
    // Driven slower than sleep's threshold, the motor still keeps it awake.
    car.Drive(0.0f);
    car.Brake(100000.0f);
    scene.engine.RunFor(4.0f);
    ASSERT_TRUE(car.body->IsSleeping());
    car.Brake(0.0f);
    car.Drive(20.0f, 2);
    scene.engine.RunFor(3.0f);
    EXPECT_FALSE(car.body->IsSleeping());

    car.Drive(0.0f);
    car.Brake(100000.0f);
    scene.engine.RunFor(4.0f);
    ASSERT_TRUE(car.body->IsSleeping());
    car.body->AddForce(Vector3(0, 0, 2000.0f), ForceMode::Impulse);
    scene.engine.Step();
    EXPECT_FALSE(car.body->IsSleeping());
    EXPECT_GT(car.ForwardSpeed(), 1.0f);
}

TEST(WheelCollider, SteeringTurnsTheCarAndRollingBackGivesNegativeRpm) {
    PhysicsScene scene;
    PhysicsScene::Ground({400, 1, 400});
    const Vehicle car = Car(1000.0f);
    scene.engine.RunFor(1.0f);
    car.Drive(300.0f, 2);
    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 20.0f;
    scene.engine.RunFor(3.0f);
    EXPECT_GT(car.body->position().x, 1.0f);
    EXPECT_GT(car.body->transform().eulerAngles().y, 20.0f);
    EXPECT_LT(car.body->transform().eulerAngles().y, 180.0f);

    Vector3 center;
    Quaternion rotation;
    car.wheels[0]->GetWorldPose(center, rotation);
    // Spinning turns the wheel about its axle, which follows the steering.
    const Vector3 axle = rotation * Vector3::right();
    const Vector3 steeredAxle = car.body->rotation() * Quaternion::Euler(0, 20, 0) * Vector3::right();
    EXPECT_GT(Vector3::Dot(axle, steeredAxle), 0.9999f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    EXPECT_NEAR(center.y, 0.4f, 0.02f);

    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 0.0f;
    car.Drive(-600.0f, 2);
    scene.engine.RunFor(4.0f);
    EXPECT_LT(car.wheels[0]->rpm(), -10.0f);
}

TEST(WheelCollider, TheRaySeesNeitherTriggersNorIgnoredLayers) {
    PhysicsScene scene;
    LayerMask::SetLayerName(9, "Debris");
    PhysicsScene::Ground({400, 1, 400});
    const Vehicle car = Car(1000.0f);
    scene.engine.RunFor(1.0f);
    const float height = car.body->position().y;
    const Ref<GameObject> water = GameObject::Create("Water");
    water->AddComponent<BoxCollider>()->size = {10, 1.2f, 10};
    water->GetComponent<BoxCollider>()->isTrigger = true;
    const Ref<GameObject> debris = GameObject::Create("Debris");
    debris->SetLayer(9);
    debris->transform().SetPosition({0, 0.3f, -1.4f});
    debris->AddComponent<BoxCollider>()->size = {3, 0.2f, 0.4f};
    Physics::IgnoreLayerCollision(0, 9);
    scene.engine.RunFor(1.0f);
    EXPECT_NEAR(car.body->position().y, height, 0.01f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
}

// A body's wheels are cast together: each finds what lies under it, whatever its neighbours find, with
// a wheel that casts no ray among them, one that sees other layers, more wheels than are cast at once,
// and another body's wheels after them, which see the first body.
TEST(WheelCollider, EachWheelOfABodyFindsWhatLiesUnderItself) {
    PhysicsScene scene;
    LayerMask::SetLayerName(9, "Low");
    LayerMask::SetLayerName(10, "Kerb");
    Physics::IgnoreLayerCollision(9, 10);
    PhysicsScene::Ground({400, 1, 400});
    constexpr size_t kWheels = 20;
    std::vector<Vector3> positions;
    for (size_t i = 0; i < kWheels; ++i) {
        positions.push_back({static_cast<float>(i) - 9.5f, -0.1f, 0.0f});
    }
    const Vehicle row = MakeVehicle(2000.0f, {20.0f, 0.5f, 1.0f}, positions);
    // Held still with its rays starting 0.5 above the ground, reaching 0.7 down.
    row.body->isKinematic = true;
    row.body->transform().SetPosition({0, 0.6f, 0});
    // A kerb 0.3 high under every third wheel.
    for (size_t i = 0; i < kWheels; i += 3) {
        const Ref<GameObject> kerb = GameObject::Create("Kerb " + std::to_string(i));
        kerb->SetLayer(10);
        kerb->transform().SetPosition({positions[i].x, 0.15f, 0.0f});
        kerb->AddComponent<BoxCollider>()->size = {0.5f, 0.3f, 0.5f};
    }
    // No radius and no travel: no ray at all.
    row.wheels[1]->radius = 0.0f;
    row.wheels[1]->suspensionDistance = 0.0f;
    // This one passes through kerbs.
    row.wheels[18]->gameObject().SetLayer(9);
    // A cart on the row's roof (0.85 high), its rays starting 0.4 above it.
    const Vehicle cart = MakeVehicle(100.0f, {1.0f, 0.2f, 1.0f}, {{-0.3f, -0.1f, 0.0f}, {0.3f, -0.1f, 0.0f}});
    cart.body->isKinematic = true;
    cart.body->transform().SetPosition({0, 1.35f, 0});
    scene.engine.Step();
    const auto expect = [&](const Vehicle& vehicle, size_t i, const std::string& name, float height) {
        SCOPED_TRACE("wheel " + std::to_string(i) + " on " + vehicle.body->gameObject().name());
        WheelHit hit;
        ASSERT_TRUE(vehicle.wheels[i]->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), name);
        EXPECT_NEAR(hit.point.y, height, 1e-4f);
        EXPECT_NEAR(hit.point.x, vehicle.wheels[i]->transform().position().x, 1e-4f);
    };
    for (size_t i = 0; i < kWheels; ++i) {
        if (i == 1) {
            WheelHit hit;
            EXPECT_FALSE(row.wheels[i]->GetGroundHit(hit));
        } else if (i % 3 == 0 && i != 18) {
            expect(row, i, "Kerb " + std::to_string(i), 0.3f);
        } else {
            expect(row, i, "Ground", 0.0f);
        }
    }
    expect(cart, 0, "Vehicle", 0.85f);
    expect(cart, 1, "Vehicle", 0.85f);
}

TEST(WheelCollider, AWheelIsOffWhileItsObjectIsInactive) {
    PhysicsScene scene;
    PhysicsScene::Ground({400, 1, 400});
    const Vehicle car = Car(1000.0f);
    scene.engine.RunFor(1.0f);
    car.wheels[2]->gameObject().SetActive(false);
    car.wheels[3]->gameObject().SetActive(false);
    EXPECT_FALSE(car.wheels[2]->isGrounded());
    car.Drive(300.0f, 2);
    scene.engine.RunFor(1.0f);
    // The rear rests on the chassis now and nothing drives it.
    EXPECT_NEAR(car.ForwardSpeed(), 0.0f, 0.1f);
}

TEST(WheelCollider, ATwoWheelerFrozenAboutZStaysUpright) {
    PhysicsScene scene;
    PhysicsScene::Ground({400, 1, 400});
    const Vehicle bike = MakeVehicle(200.0f, {0.3f, 0.6f, 1.6f}, {{0, -0.1f, 0.6f}, {0, -0.1f, -0.6f}});
    bike.body->constraints = RigidbodyConstraints::FreezeRotationZ;
    bike.body->transform().SetRotation(Quaternion::Euler(0, 0, 3));
    scene.engine.RunFor(1.0f);
    bike.Drive(60.0f, 1);
    scene.engine.RunFor(3.0f);
    EXPECT_NEAR(bike.body->transform().eulerAngles().z, 3.0f, 0.5f);
    EXPECT_GT(bike.body->position().z, 2.0f);
    EXPECT_NEAR(bike.body->position().x, 0.0f, 0.5f);
}

// The pose as the plain search gives it, on a wheel that has not turned or been pushed in.
void ExpectPlainPose(const WheelCollider& wheel, const std::string& step) {
    SCOPED_TRACE(step);
    const Ref<Rigidbody> body = wheel.attachedRigidbody();
    const Transform& frame = body ? body->transform() : wheel.transform();
    const Vector3 position =
        wheel.transform().TransformPoint(wheel.center) - frame.up() * std::max(wheel.suspensionDistance, 0.0f);
    const Quaternion rotation = frame.rotation() * Quaternion::Euler(0.0f, wheel.steerAngle, 0.0f);
    Vector3 center;
    Quaternion turned;
    wheel.GetWorldPose(center, turned);
    const Vector3 alone = wheel.GetWorldPosition();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(center[i], position[i]);
        EXPECT_EQ(alone[i], position[i]);
    }
    EXPECT_EQ(turned.x, rotation.x);
    EXPECT_EQ(turned.y, rotation.y);
    EXPECT_EQ(turned.z, rotation.z);
    EXPECT_EQ(turned.w, rotation.w);
}

// The body a pose is measured in is kept between questions: every change of what lies above the wheel
// must give what the plain search gives, asked with no frame between.
TEST(WheelCollider, ThePoseFollowsTheBodyAboveThroughEveryChange) {
    PhysicsScene scene;
    const auto place = [](const std::string& name, const Ref<Transform>& parent, const Vector3& euler) {
        const Ref<GameObject> object = GameObject::Create(name, parent);
        object->transform().SetLocalPosition({0.5f, -0.25f, 0.75f});
        object->transform().SetLocalRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
        return object;
    };
    const Ref<GameObject> top = place("Top", Ref<Transform>(), {0, 90, 0});
    const Ref<GameObject> chassis = place("Chassis", Ref<Transform>(&top->transform()), {10, 0, 0});
    const Ref<GameObject> other = place("Other", Ref<Transform>(), {0, 0, 30});
    const Ref<GameObject> object = place("Wheel", Ref<Transform>(&chassis->transform()), {0, 0, -20});
    for (const Ref<GameObject>& holder : {top, chassis, other}) {
        holder->AddComponent<Rigidbody>()->isKinematic = true;
    }
    const Ref<WheelCollider> wheel = object->AddComponent<WheelCollider>();
    wheel->center = {0.1f, 0.2f, 0.3f};
    wheel->steerAngle = 15.0f;
    const WheelCollider& w = *wheel;
    ExpectPlainPose(w, "on the chassis");
    chassis->GetComponent<Rigidbody>()->SetEnabled(false);
    ExpectPlainPose(w, "chassis body disabled: the top's");
    top->GetComponent<Rigidbody>()->SetEnabled(false);
    ExpectPlainPose(w, "no body enabled: its own frame");
    top->GetComponent<Rigidbody>()->SetEnabled(true);
    chassis->GetComponent<Rigidbody>()->SetEnabled(true);
    const Ref<Rigidbody> own = object->AddComponent<Rigidbody>();
    own->isKinematic = true;
    ExpectPlainPose(w, "a body on its own object, three above: the plain search");
    own->SetEnabled(false);
    chassis->GetComponent<Rigidbody>()->SetEnabled(false);
    ExpectPlainPose(w, "the top's, past two disabled");
    Object::DestroyImmediate(Ref<Object>(own.Get()));
    chassis->GetComponent<Rigidbody>()->SetEnabled(true);
    ExpectPlainPose(w, "own body destroyed at once");
    object->transform().SetParent(Ref<Transform>(&other->transform()));
    ExpectPlainPose(w, "moved under another body");
    other->SetActive(false);
    ExpectPlainPose(w, "inactive with it");
    other->SetActive(true);
    object->transform().SetParent(Ref<Transform>(&chassis->transform()));
    ExpectPlainPose(w, "moved back");
    Object::Destroy(Ref<Object>(chassis->GetComponent<Rigidbody>().Get()));
    ExpectPlainPose(w, "chassis body going at the frame's end");
    scene.engine.Step();
    ASSERT_EQ(wheel->rpm(), 0.0f);
    ExpectPlainPose(w, "chassis body gone");
    object->transform().SetParent(Ref<Transform>());
    ExpectPlainPose(w, "at the root");
}

}  // namespace
}  // namespace engine::physics::test
