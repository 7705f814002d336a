/*
 * Checks that a collider's bounds and query shape follow its own numbers and its object's
 * transform, both on joining the world and after later changes. The scene tests build a
 * PhysicsScene first, then objects in it, and run a step between a change to a collider already in
 * the world and the ray that looks for it. Two tests ask instead whether a shape was made again,
 * and read that from awakeThroughStep in the collider's physics state, which rises when it joins
 * the world anew. The last test needs no scene and holds internal::SameScale against a plain
 * version written out beside it.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/State.h"

namespace engine::physics::test {
namespace {

// Scale applies to the box's centre and size before the turn. The centre 1 along x becomes 2,
// which the turn lays along -z, giving (10, 0, -2). The size (2, 1, 1) becomes (4, 2, 2), and the
// turn swaps x and z to give (2, 2, 4).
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
    // The bounds span x 9 to 11 and y -1 to 1, so the point is clamped on each axis by itself: x 0
    // goes to 9 and y 5 goes to 1.
    const Vector3 closest = box->ClosestPointOnBounds({0, 5, -2});
    EXPECT_NEAR(closest.x, 9.0f, 1e-4f);
    EXPECT_NEAR(closest.y, 1.0f, 1e-4f);
    // The query shape matches the bounds.
    RaycastHit hit;
    // No step has run since the box was added, so the query has to find it without one. The box
    // spans z -4 to 0, and the ray coming from +z meets the face at 0.
    ASSERT_TRUE(Physics::Raycast({10, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f);
}

TEST(Collider, CapsuleShapeChangesAtRunTime) {
    PhysicsScene scene;
    const Ref<GameObject> object = GameObject::Create("Capsule");
    const Ref<CapsuleCollider> capsule = object->AddComponent<CapsuleCollider>();
    // Direction counts the axes from x as 0, so 2 lays the capsule along z and 1 stands it along
    // y.
    capsule->direction = 2;
    capsule->height = 4.0f;
    capsule->radius = 0.5f;
    EXPECT_NEAR(capsule->bounds().size().z, 4.0f, 1e-5f);
    // With height 4 and radius 0.5 the end caps are centred at z = ±1.5. The ray at z 1.8 passes
    // 0.3 from a cap's centre, inside its radius, so it hits only while the capsule lies along z.
    EXPECT_TRUE(Physics::Raycast({-5, 0, 1.8f}, {1, 0, 0}));
    capsule->direction = 1;
    scene.engine.Step();
    EXPECT_FALSE(Physics::Raycast({-5, 0, 1.8f}, {1, 0, 0}));
    // Twice the radius now equals the height of 4, which leaves no straight part: the shape is a
    // ball of radius 2, met at x = -2.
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
        // The object has no Rigidbody, so this moves a collider that stands in the world by
        // itself. The scaled centre has to be added again at the new place, not only when the
        // shape is first made.
        object->transform().SetPosition({5, 0, 0});
        scene.engine.Step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
        // The centre 2 up, the box 2 high around it.
        EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
        // Nothing may stay behind at the old place, where the box stood during the first step.
        EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    }
}

// Colliders on children without a Rigidbody of their own belong to the one on their parent. The
// test checks the joined mass, which child a ray reports, and that a child moved later is found at
// its new place and no longer at the old one.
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
    // The ends are equal and lie at x -1 and 1, so they balance at the root's origin. The centre
    // of mass is in the body's own space, as it stays near zero while the body lies at height 0.5.
    EXPECT_NEAR(body->centerOfMass().magnitude(), 0.0f, 1e-4f);
    // Two unit cubes a metre either side: 2·(1/6 + 1) kg·m² about y for 2 kg.
    EXPECT_NEAR(body->inertiaTensor().y, 2.0f * (1.0f / 6.0f + 1.0f) * 0.5f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, body);
    // The hit names the child's own collider along with the shared body, so the end that was
    // struck can be told from the other.
    EXPECT_EQ(hit.collider->gameObject().transform().localPosition().x, 1.0f);

    // A child moved by code moves its collider within the body.
    ends[1]->transform().SetLocalPosition({3, 0, 0});
    scene.engine.Step();
    // The moved cube now spans x 2.5 to 3.5, so the ray at x 1 passes through the place it left
    // and reaches the ground.
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, body);
    // The sphere spans y 0.4 to 0.6, clear of the ground, so the moved end is the one collider it
    // can touch.
    const auto touched = Physics::OverlapSphere({3, 0.5f, 0}, 0.1f);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], Ref<Collider>(ends[1]->GetComponent<BoxCollider>()));

    // So it does while the body sleeps.
    scene.engine.RunFor(4.0f);
    // The rest of the test means something only if the body really sleeps, so the test stops here
    // when it does not.
    ASSERT_TRUE(body->IsSleeping());
    ends[0]->transform().SetLocalPosition({-3, 0, 0});
    scene.engine.Step();
    ASSERT_TRUE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    ASSERT_TRUE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, body);
}

// The distances at which rays down and along x over a grid first meet something.
std::vector<float> Probe() {
    // Both loops take nine values, as 0.75 and its multiples are exact in a float and 3 is
    // reached. That gives 162 distances in a fixed order, so two results can be compared entry by
    // entry. A miss is stored as -1, which no real distance can be.
    std::vector<float> distances;
    for (float a = -3.0f; a <= 3.0f; a += 0.75f) {
        for (float b = -3.0f; b <= 3.0f; b += 0.75f) {
            RaycastHit hit;
            distances.push_back(Physics::Raycast({a, 10, b}, {0, -1, 0}, hit) ? hit.distance : -1.0f);
            distances.push_back(Physics::Raycast({-10, a, b}, {1, 0, 0}, hit) ? hit.distance : -1.0f);
        }
    }
    return distances;
}

std::shared_ptr<Mesh> Square(float half, float height) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {
        {-half, height, -half}, {-half, height, half}, {half, height, half}, {half, height, -half}};
    // Both triangles are wound so that the cross product of their edges points along +y, towards
    // the rays that Probe casts down.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// A collider whose numbers change after it joined the world has the shape one made from the new numbers
// has: a change of any of them is seen, and no other.
TEST(Collider, EveryChangeOfAShapesNumbersGivesTheShapeMadeFromThem) {
    // Making and changing are kept apart so that the same case can run with a step between the two
    // and without one.
    struct Case {
        std::string name;
        std::function<void(GameObject&)> make;
        std::function<void(GameObject&)> change;
    };
    const auto box = [](GameObject& o) { o.AddComponent<BoxCollider>()->size = {1, 1.5f, 2}; };
    const auto sphere = [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 1.0f; };
    const auto capsule = [](GameObject& o) {
        const Ref<CapsuleCollider> c = o.AddComponent<CapsuleCollider>();
        c->radius = 0.5f;
        c->height = 3.0f;
    };
    // Held outside the lambdas so that the in-place case can reach the mesh its collider uses.
    // Every run of the mesh maker replaces it, so an edit made in one run does not carry over into
    // the next.
    std::shared_ptr<Mesh> square;
    const auto mesh = [&](GameObject& o) {
        square = Square(2.0f, 0.0f);
        o.AddComponent<MeshCollider>()->sharedMesh = square;
    };
    const auto boxOf = [](GameObject& o) { return o.GetComponent<BoxCollider>(); };
    const auto sphereOf = [](GameObject& o) { return o.GetComponent<SphereCollider>(); };
    const auto capsuleOf = [](GameObject& o) { return o.GetComponent<CapsuleCollider>(); };
    // A change must be large enough for the grid of Probe to see. Box size z going from 2 to 1
    // moves the faces from ±1 to ±0.5, so the rays at ±0.75 go from hits to misses.
    const std::vector<Case> cases = {
        {"box size x", box, [&](GameObject& o) { boxOf(o)->size.x = 2.5f; }},
        {"box size y", box, [&](GameObject& o) { boxOf(o)->size.y = 0.5f; }},
        {"box size z", box, [&](GameObject& o) { boxOf(o)->size.z = 1.0f; }},
        {"box centre x", box, [&](GameObject& o) { boxOf(o)->center.x = 1.0f; }},
        {"box centre y", box, [&](GameObject& o) { boxOf(o)->center.y = -1.0f; }},
        {"box centre z", box, [&](GameObject& o) { boxOf(o)->center.z = 0.75f; }},
        {"box scale", box, [](GameObject& o) { o.transform().SetLocalScale({1, 2, 1}); }},
        {"sphere radius", sphere, [&](GameObject& o) { sphereOf(o)->radius = 2.0f; }},
        {"sphere centre x", sphere, [&](GameObject& o) { sphereOf(o)->center.x = 1.0f; }},
        {"sphere centre y", sphere, [&](GameObject& o) { sphereOf(o)->center.y = 1.0f; }},
        {"sphere centre z", sphere, [&](GameObject& o) { sphereOf(o)->center.z = -1.0f; }},
        {"capsule radius", capsule, [&](GameObject& o) { capsuleOf(o)->radius = 1.0f; }},
        {"capsule height", capsule, [&](GameObject& o) { capsuleOf(o)->height = 5.0f; }},
        {"capsule direction", capsule, [&](GameObject& o) { capsuleOf(o)->direction = 0; }},
        {"capsule centre x", capsule, [&](GameObject& o) { capsuleOf(o)->center.x = 1.0f; }},
        {"capsule centre y", capsule, [&](GameObject& o) { capsuleOf(o)->center.y = 1.0f; }},
        {"capsule centre z", capsule, [&](GameObject& o) { capsuleOf(o)->center.z = 1.0f; }},
        {"another mesh", mesh,
         [](GameObject& o) { o.GetComponent<MeshCollider>()->sharedMesh = Square(1.0f, 0.0f); }},
        {"the mesh changed in place", mesh,
         [&](GameObject&) {
             // The triangles stay, as both squares share the same indices. The collider still
             // points at the same mesh object, so no new pointer gives the edit away, and
             // MarkChanged comes after the vertices are in place.
             square->vertices = Square(1.5f, 1.0f)->vertices;
             square->MarkChanged();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> before;
        std::vector<float> changed;
        {
            // The block ends the first scene before the second is built, so the two shapes never
            // stand in a world together.
            PhysicsScene scene;
            const Ref<GameObject> object = GameObject::Create("Shape");
            c.make(*object);
            // This step brings the shape into the world with its old numbers. Without it the
            // change would come before the shape was first made, and both runs would do the same
            // thing.
            scene.engine.Step();
            before = Probe();
            c.change(*object);
            scene.engine.Step();
            changed = Probe();
        }
        PhysicsScene scene;
        const Ref<GameObject> object = GameObject::Create("Shape");
        c.make(*object);
        c.change(*object);
        scene.engine.Step();
        // Guards against an empty pass: if the change moved no ray, the comparison below would
        // hold even for a collider that ignored it.
        EXPECT_NE(before, changed);
        // The distances are compared exactly, without a tolerance, since a shape made from the
        // same numbers should answer the same rays alike.
        EXPECT_EQ(changed, Probe());
    }
}


// A scale without a finite size never holds a shape made with it: the shape is made again at every
// step, also while nothing moves, as any other change of its numbers would.
TEST(Collider, AShapeOfAScaleWithoutAFiniteSizeIsMadeAgainAtEveryStep) {
    PhysicsScene scene;
    const auto make = [](const std::string& name, const Vector3& scale) {
        const Ref<GameObject> object = GameObject::Create(name);
        object->transform().SetLocalScale(scale);
        return object->AddComponent<BoxCollider>();
    };
    // Infinity minus infinity is NaN, and no comparison of a NaN with a limit holds, so a check on
    // the difference finds this scale unlike even itself.
    const Ref<BoxCollider> endless = make("Endless", {std::numeric_limits<float>::infinity(), 1, 1});
    // The control: a finite scale that differs from one but does not change, so its shape has to
    // be kept.
    const Ref<BoxCollider> plain = make("Plain", {2, 1, 1});
    scene.engine.Step();
    for (int step = 0; step < 3; ++step) {
        // Read afresh in each round, so the count has to rise in every single step and not just
        // once.
        const uint64_t endlessJoined = PhysicsWorld::StateOf(*endless).awakeThroughStep;
        const uint64_t plainJoined = PhysicsWorld::StateOf(*plain).awakeThroughStep;
        scene.engine.Step();
        // An object made again joins the world again.
        EXPECT_GT(PhysicsWorld::StateOf(*endless).awakeThroughStep, endlessJoined);
        EXPECT_EQ(PhysicsWorld::StateOf(*plain).awakeThroughStep, plainJoined);
    }
}

// A number that compares equal to the one the shape was made with (the other zero) keeps the shape; a
// NaN never compares equal, so its shape is made again at every step, as with the scale above.
TEST(Collider, ANumberEqualToItsShapesKeepsItAndANaNOneIsMadeAgainAtEveryStep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The maker sets the odd number before the first step, and nothing is changed afterwards. The
    // flag tells whether later steps should make the shape again all the same.
    struct Case {
        std::string name;
        std::function<Ref<Collider>(GameObject&)> make;
        bool remade;
    };
    const std::vector<Case> cases = {
        {"box centre the other zero",
         [](GameObject& o) {
             const Ref<BoxCollider> box = o.AddComponent<BoxCollider>();
             // The two zeros compare equal although their bits differ, so a comparison by bits
             // would tell them apart where one by value does not.
             box->center = {-0.0f, 0.0f, -0.0f};
             return Ref<Collider>(box);
         },
         false},
        {"box size z NaN",
         [&](GameObject& o) {
             const Ref<BoxCollider> box = o.AddComponent<BoxCollider>();
             // A single NaN among the three sizes is enough; x and y keep their ordinary values.
             box->size.z = nan;
             return Ref<Collider>(box);
         },
         true},
        {"sphere radius NaN",
         [&](GameObject& o) {
             const Ref<SphereCollider> sphere = o.AddComponent<SphereCollider>();
             sphere->radius = nan;
             return Ref<Collider>(sphere);
         },
         true},
        {"sphere centre y the other zero",
         [](GameObject& o) {
             const Ref<SphereCollider> sphere = o.AddComponent<SphereCollider>();
             sphere->center.y = -0.0f;
             return Ref<Collider>(sphere);
         },
         false},
        {"capsule height NaN",
         [&](GameObject& o) {
             const Ref<CapsuleCollider> capsule = o.AddComponent<CapsuleCollider>();
             capsule->height = nan;
             return Ref<Collider>(capsule);
         },
         true},
        {"capsule centre x NaN",
         [&](GameObject& o) {
             const Ref<CapsuleCollider> capsule = o.AddComponent<CapsuleCollider>();
             capsule->center.x = nan;
             return Ref<Collider>(capsule);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        const Ref<GameObject> object = GameObject::Create("Shape");
        const Ref<Collider> collider = c.make(*object);
        scene.engine.Step();
        for (int step = 0; step < 2; ++step) {
            const uint64_t joined = PhysicsWorld::StateOf(*collider).awakeThroughStep;
            scene.engine.Step();
            // Checks both ways: a remade shape must raise the count in this step, and a kept one
            // must leave it as it was.
            EXPECT_EQ(PhysicsWorld::StateOf(*collider).awakeThroughStep > joined, c.remade);
        }
    }
}

// The scale check of every placing, on three axes at once, answers as the plain one on each axis.
TEST(Collider, AScaleComparesOnItsThreeAxesAtOnceAsOneByOne) {
    const auto plain = [](const Vector3& x, const Vector3& y) {
        // The reach grows with the first number alone, so the order of the two matters, and it
        // never falls below 1e-5. Against 2 the reach is about 2e-5, so 2.00003 is too far;
        // against 1e6 it is about 10, so 1e6 + 8 still counts as the same. A NaN difference fails
        // the comparison and so counts as unlike.
        const auto close = [](float p, float q) { return std::abs(p - q) <= 1e-5f * std::max(1.0f, std::abs(p)); };
        return close(x.x, y.x) && close(x.y, y.y) && close(x.z, y.z);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Around the reach: 1e-5 of the larger of one and the first number.
    const std::vector<float> numbers = {0.0f,        -0.0f,       1.0f,         -1.0f,        1.0f + 1e-5f,
                                        1.0f - 1e-5f, 1.0f + 2e-5f, 0.99999f,     1.00001f,     2.0f,
                                        2.00002f,    2.00003f,    -2.00002f,    1e-5f,        -1e-5f,
                                        2e-5f,       1e6f,        1e6f + 10.0f, 1e6f + 8.0f,  1e30f,
                                        tiny,        inf,         -inf,         nan,          0.5f};
    int same = 0;
    for (const float a : numbers) {
        // Running through the full list twice tries each pair in both orders, which the one-sided
        // reach calls for, and each number against itself, where NaN and the infinities must still
        // come out unlike.
        for (const float b : numbers) {
            // One axis at a time, the others equal, and all three alike.
            for (const auto& [x, y] : {std::pair{Vector3(a, 1, 1), Vector3(b, 1, 1)},
                                       std::pair{Vector3(1, a, 1), Vector3(1, b, 1)},
                                       std::pair{Vector3(3, 3, a), Vector3(3, 3, b)},
                                       std::pair{Vector3(a, a, a), Vector3(b, b, b)}}) {
                ASSERT_EQ(internal::SameScale(x, y), plain(x, y)) << a << " against " << b;
                same += plain(x, y) ? 1 : 0;
            }
        }
    }
    // Both answers came up.
    EXPECT_GT(same, 100);
    // The 25 numbers make 625 pairs, each in four layouts, so 2500 comparisons in all. Staying
    // below 2000 means that more than 500 of them came out unlike.
    EXPECT_LT(same, 2000);
}

}  // namespace
}  // namespace engine::physics::test
