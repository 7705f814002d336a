#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"

namespace engine::physics::test {
namespace {

TEST(Collider, WorldBoundsFollowPositionRotationAndScale) {
    PhysicsScene scene;
    const Ref<GameObject> object = GameObject::Create("Box");
    object->transform().SetPosition({10, 0, 0});
    object->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    object->transform().SetLocalScale({2, 2, 2});
    const Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->size = {2, 1, 1};
    box->center = {1, 0, 0};
    // Turned a quarter to the right, the object's x points along world -z.
    const Bounds bounds = box->bounds();
    EXPECT_NEAR(bounds.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(bounds.center.z, -2.0f, 1e-4f);
    EXPECT_NEAR(bounds.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.size().z, 4.0f, 1e-4f);
    const Vector3 closest = box->ClosestPointOnBounds({0, 5, -2});
    EXPECT_NEAR(closest.x, 9.0f, 1e-4f);
    EXPECT_NEAR(closest.y, 1.0f, 1e-4f);
    // The query shape matches the bounds.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f);
}

TEST(Collider, CapsuleShapeChangesAtRunTime) {
    PhysicsScene scene;
    const Ref<GameObject> object = GameObject::Create("Capsule");
    const Ref<CapsuleCollider> capsule = object->AddComponent<CapsuleCollider>();
    capsule->direction = 2;
    capsule->height = 4.0f;
    capsule->radius = 0.5f;
    EXPECT_NEAR(capsule->bounds().size().z, 4.0f, 1e-5f);
    EXPECT_TRUE(Physics::Raycast({-5, 0, 1.8f}, {1, 0, 0}));
    capsule->direction = 1;
    scene.engine.Step();
    EXPECT_FALSE(Physics::Raycast({-5, 0, 1.8f}, {1, 0, 0}));
    capsule->radius = 2.0f;
    scene.engine.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, -2.0f, 1e-3f);
}

TEST(Collider, AMovedColliderOfItsOwnKeepsItsCentreScaled) {
    // A solid and a trigger, each with its centre off the object, under a parent scaled 2 high.
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        PhysicsScene scene;
        const Ref<GameObject> holder = GameObject::Create("Holder");
        holder->transform().SetLocalScale({1, 2, 1});
        const Ref<GameObject> object = GameObject::Create("Post", Ref<Transform>(&holder->transform()));
        const Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
        box->center = {0, 1, 0};
        box->isTrigger = trigger;
        scene.engine.Step();
        object->transform().SetPosition({5, 0, 0});
        scene.engine.Step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
        // The centre 2 up, the box 2 high around it.
        EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
        EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    }
}

TEST(Collider, CollidersOnChildrenMoveAsOneBody) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<GameObject> root = GameObject::Create("Dumbbell");
    root->transform().SetPosition({0, 3, 0});
    const Ref<Rigidbody> body = root->AddComponent<Rigidbody>();
    std::vector<Ref<GameObject>> ends;
    for (const float x : {-1.0f, 1.0f}) {
        ends.push_back(GameObject::Create("End", Ref<Transform>(&root->transform())));
        ends.back()->transform().SetLocalPosition({x, 0, 0});
        ends.back()->AddComponent<BoxCollider>();
    }
    scene.engine.RunFor(2.0f);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->centerOfMass().magnitude(), 0.0f, 1e-4f);
    // Two unit cubes a metre either side: 2·(1/6 + 1) kg·m² about y for 2 kg.
    EXPECT_NEAR(body->inertiaTensor().y, 2.0f * (1.0f / 6.0f + 1.0f) * 0.5f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.collider->gameObject().transform().localPosition().x, 1.0f);

    // A child moved by code moves its collider within the body.
    ends[1]->transform().SetLocalPosition({3, 0, 0});
    scene.engine.Step();
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, body);
    const auto touched = Physics::OverlapSphere({3, 0.5f, 0}, 0.1f);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], Ref<Collider>(ends[1]->GetComponent<BoxCollider>()));

    // So it does while the body sleeps.
    scene.engine.RunFor(4.0f);
    ASSERT_TRUE(body->IsSleeping());
    ends[0]->transform().SetLocalPosition({-3, 0, 0});
    scene.engine.Step();
    ASSERT_TRUE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    ASSERT_TRUE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, body);
}

}  // namespace
}  // namespace engine::physics::test
