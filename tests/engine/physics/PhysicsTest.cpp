#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/MeshCollider.h"

namespace engine::physics::test {
namespace {

std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
    std::vector<std::string> names;
    for (const auto& collider : colliders) {
        names.push_back(collider->gameObject().name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits) {
        names.push_back(hit.collider->gameObject().name());
    }
    return names;
}

Ref<Collider> StaticBox(const std::string& name, const Vector3& position, bool trigger = false) {
    Ref<GameObject> object = GameObject::Create(name);
    object->transform().SetPosition(position);
    Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->isTrigger = trigger;
    return box;
}

// Boxes along +z at 5, 10 (a trigger) and 15; a body at 20.
struct Row : PhysicsScene {
    Ref<Collider> first = StaticBox("First", {0, 0, 5});
    Ref<Collider> trigger = StaticBox("Trigger", {0, 0, 10}, true);
    Ref<Collider> third = StaticBox("Third", {0, 0, 15});
    Ref<Rigidbody> body = FloatingBox("Body", {0, 0, 20});
};

TEST(Physics, RaycastGivesTheNearestHitWithItsDetails) {
    Row row;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, row.first);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform, Ref<Transform>(&row.first->transform()));
    EXPECT_EQ(hit.rigidbody, nullptr);

    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody, row.body);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
}

TEST(Physics, EveryCastSkipsTriggersWhenTold) {
    Row row;
    const auto ignore = QueryTriggerInteraction::Ignore;
    const auto collide = QueryTriggerInteraction::Collide;
    const int all = Physics::kDefaultRaycastLayers;
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, all, ignore)),
              (std::vector<std::string>{"First", "Third", "Body"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, all, collide)),
              (std::vector<std::string>{"First", "Trigger", "Third", "Body"}));
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, Physics::kInfinity, all, ignore)),
              (std::vector<std::string>{"First", "Third", "Body"}));
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, all, collide);
    EXPECT_TRUE(hits[1].isTrigger);
    EXPECT_FALSE(hits[0].isTrigger);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 7}, {0, 0, 30}, hit, all, collide));
    EXPECT_EQ(hit.collider, row.trigger);
    ASSERT_TRUE(Physics::Linecast({0, 0, 7}, {0, 0, 30}, hit, all, ignore));
    EXPECT_EQ(hit.collider, row.third);
    EXPECT_FALSE(Physics::Linecast({0, 0, 6}, {0, 0, 9}));

    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6.0f, Physics::kAllLayers, ignore)),
              (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6.0f, Physics::kAllLayers, collide)),
              (std::vector<std::string>{"First", "Third", "Trigger"}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6.0f)), (std::vector<std::string>{"First", "Third"}));
}

TEST(Physics, ACallersBufferKeepsTheNearestHitsThatFit) {
    Row row;
    std::vector<RaycastHit> buffer(2);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), buffer), 2);
    EXPECT_EQ(Names(buffer), (std::vector<std::string>{"First", "Trigger"}));
    std::vector<RaycastHit> large(10);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), large), 4);
}

TEST(Physics, SphereCastHitsWhatTheRayMisses) {
    Row row;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit, 8.0f));
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 8.0f));
    EXPECT_EQ(hit.collider, row.first);
    EXPECT_LT(hit.distance, 4.6f);
    // A sphere that starts inside a collider does not report it.
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 5}, 0.2f, {0, 0, 1}, 3.0f)), (std::vector<std::string>{}));
}

TEST(Physics, OverlapsFindWhatTheirVolumesTouch) {
    Row row;
    // Turned a quarter about y, the long box reaches from z = 1 to 5.
    const auto rotated = Physics::OverlapBox({0, 0, 3}, {2, 0.5f, 0.1f}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Names(rotated), (std::vector<std::string>{"First"}));
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 3}, {2, 0.5f, 0.1f}).empty());
    EXPECT_EQ(Names(Physics::OverlapCapsule({0, 0, 3}, {0, 0, 17}, 0.2f, Physics::kAllLayers,
                                            QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 20}, 0.1f)), (std::vector<std::string>{"Body"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 5}, 0.1f));
}

// Boxes of one size share their shape in Bullet; rays, overlaps and contacts still name each one.
TEST(Physics, CollidersOfOneSizeAreToldApart) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<GameObject> cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 3, 0});
    const Ref<Rigidbody> body = cart->AddComponent<Rigidbody>();
    body->isKinematic = true;
    std::vector<Ref<BoxCollider>> wheels;
    for (const float x : {-2.0f, 2.0f}) {
        const Ref<GameObject> wheel = GameObject::Create(x < 0 ? "Left" : "Right", Ref<Transform>(&cart->transform()));
        wheel->transform().SetLocalPosition({x, 0, 0});
        wheels.push_back(wheel->AddComponent<BoxCollider>());
    }
    const Ref<Rigidbody> alone = PhysicsScene::FloatingBox("Alone", {6, 3, 0});
    PhysicsScene::FloatingBox("Twin", {9, 3, 0});
    scene.engine.Step();

    auto hitBelow = [](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, 0}, Vector3::down(), hit, 20.0f) ? hit.collider->gameObject().name()
                                                                          : std::string("nothing");
    };
    EXPECT_EQ(hitBelow(-2), "Left");
    EXPECT_EQ(hitBelow(2), "Right");
    EXPECT_EQ(hitBelow(6), "Alone");
    EXPECT_EQ(hitBelow(9), "Twin");
    EXPECT_EQ(Names(Physics::OverlapSphere({2, 3, 0}, 0.2f)), (std::vector<std::string>{"Right"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({9, 3, 0}, 0.2f)), (std::vector<std::string>{"Twin"}));

    // One of them gone, the others keep the shape they shared.
    Object::DestroyImmediate(Ref<Object>(wheels[0].Get()));
    Object::DestroyImmediate(Ref<Object>(alone.Get()));
    scene.engine.Step();
    EXPECT_EQ(hitBelow(-2), "Ground");
    EXPECT_EQ(hitBelow(2), "Right");
    EXPECT_EQ(Names(Physics::OverlapSphere({2, 3, 0}, 0.2f)), (std::vector<std::string>{"Right"}));
    EXPECT_EQ(hitBelow(9), "Twin");
}

TEST(Physics, RaysHaveNoLengthLimit) {
    PhysicsScene scene;
    const Ref<Collider> far = StaticBox("Far", {0, 0, 50000});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, far);
}

TEST(Physics, ALayerPairSwitchedOffNeitherCollidesNorShowsInMaskedQueries) {
    PhysicsScene scene;
    LayerMask::SetLayerName(8, "Floor");
    LayerMask::SetLayerName(9, "Ghost");
    const Ref<GameObject> ground = PhysicsScene::Ground();
    ground->SetLayer(8);
    const Ref<Rigidbody> solid = PhysicsScene::Box("Solid", {0, 2, 0});
    const Ref<Rigidbody> ghost = PhysicsScene::Box("Ghost", {3, 2, 0});
    ghost->gameObject().SetLayer(LayerMask::NameToLayer("Ghost"));
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
    scene.engine.RunFor(1.5f);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
    EXPECT_LT(ghost->position().y, -2.0f);

    const int floorOnly = LayerMask::GetMask({"Floor"});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, Physics::kInfinity, LayerMask::GetMask({"Ghost"})));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, floorOnly));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");

    // Switched back on while the ghost is inside the floor: it is pushed out of it.
    ghost->SetPosition({3, 0.3f, 0});
    ghost->SetVelocity(Vector3::zero());
    Physics::IgnoreLayerCollision(8, 9, false);
    scene.engine.RunFor(1.0f);
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.05f);
}

TEST(Physics, TriangleMeshesHoldBodiesAndAnswerRays) {
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>();
    // A 20 m floor whose front faces look up.
    mesh->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    const Ref<GameObject> floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, 1, 0});
    floor->AddComponent<MeshCollider>()->sharedMesh = mesh;
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 3, 0});
    scene.engine.RunFor(2.0f);
    EXPECT_NEAR(box->position().y, 1.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({5, -5, 5}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
}

TEST(Physics, GravityAndSolverIterationsAreSettings) {
    PhysicsScene scene;
    Physics::SetGravity({0, -1, 0});
    Physics::SetDefaultSolverIterations(20);
    EXPECT_EQ(Physics::defaultSolverIterations(), 20);
    const Ref<Rigidbody> body = PhysicsScene::Box("Body", {0, 10, 0});
    scene.engine.RunFor(1.0f);
    EXPECT_NEAR(body->velocity().y, -1.0f, 1e-3f);
    EXPECT_EQ(Physics::gravity().y, -1.0f);
}

TEST(Physics, DebugDrawOutlinesEveryCollider) {
    PhysicsScene scene;
    StaticBox("Box", {0, 0, 5});
    const auto lines = PhysicsWorld::Get().DebugDrawColliders();
    // A box is twelve edges.
    ASSERT_GE(lines.size(), 12u);
    for (const DebugLine& line : lines) {
        EXPECT_NEAR(std::abs(line.from.z - 5.0f), 0.5f, 0.05f);
    }
}

}  // namespace
}  // namespace engine::physics::test
