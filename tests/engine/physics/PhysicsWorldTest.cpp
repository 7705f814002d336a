/*
 * Runs small scenes through the engine and checks which contact and trigger reports arrive, how
 * bodies move and what queries find. Each test opens a PhysicsScene, builds objects, sets
 * velocities or settings, then advances time with RunFor or Step before reading results. A
 * Recorder added to an object counts the callbacks that object receives, so the same contact can
 * be compared from both sides. Several tests change a collider, body or material between two runs
 * to show that the running world picks the change up.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "tests/support/LoggedExceptions.h"

namespace engine::physics::test {
namespace {

// Counts the reports its object gets and keeps the last collision.
class Recorder final : public Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    Collision first;
    std::vector<std::string> triggerOthers;
    bool throwOnEnter = false;

    void OnCollisionEnter(const Collision& collision) override {
        // The post-increment lets only the first enter see zero, so later enters raise the count
        // but leave the stored collision alone.
        if (enter++ == 0) {
            first = collision;
        }
        // Thrown after the count and the copy, so a throwing recorder still shows that it was
        // called.
        if (throwOnEnter) {
            throw std::runtime_error("handler failed");
        }
    }
    void OnCollisionStay(const Collision&) override { ++stay; }
    void OnCollisionExit(const Collision&) override { ++exit; }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        // Storing names in arrival order lets a test check the sequence and catch repeats, not
        // just the total.
        triggerOthers.push_back(other.gameObject().name());
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
};

TEST(PhysicsWorld, HeadOnCollisionEntersStaysExitsWithClosingVelocity) {
    PhysicsScene scene;
    const Ref<Rigidbody> left = PhysicsScene::FloatingBox("Left", {-3, 0, 0}, 1.0f);
    const Ref<Rigidbody> right = PhysicsScene::FloatingBox("Right", {3, 0, 0}, 1.0f);
    left->SetVelocity({5, 0, 0});
    right->SetVelocity({-5, 0, 0});
    const Ref<Recorder> a = left->gameObject().AddComponent<Recorder>();
    const Ref<Recorder> b = right->gameObject().AddComponent<Recorder>();
    // Without bounce they stop in touch, then part.
    scene.engine.RunFor(0.8f);
    // The centres start 6 apart and close at 10 per second, so the boxes touch before 0.6 s and
    // the rest of the 0.8 s yields stay reports.
    EXPECT_LT(std::abs(left->velocity().x), 0.5f);
    left->SetVelocity({-3, 0, 0});
    right->SetVelocity({3, 0, 0});
    scene.engine.RunFor(0.5f);

    for (const Ref<Recorder>& side : {a, b}) {
        EXPECT_EQ(side->enter, 1);
        EXPECT_GE(side->stay, 10);
        EXPECT_EQ(side->exit, 1);
        const Collision& c = side->first;
        // Stops here when there are no contacts, because the lines below index contact 0.
        ASSERT_GT(c.contactCount(), 0);
        // Closing bodies give a positive dot with the normal (which points at this side).
        EXPECT_GT(Vector3::Dot(c.relativeVelocity, c.GetContact(0).normal), 9.0f);
        EXPECT_GT(Vector3::Dot(c.impulse, c.GetContact(0).normal), 0.0f);
        // The speed is 5 - (-5) = 10, taken from before the impact: by the time of this check the
        // bodies have stopped and parted again.
        EXPECT_NEAR(c.relativeVelocity.magnitude(), 10.0f, 0.1f);
        EXPECT_EQ(c.contacts[0].thisCollider->gameObject().name(), side->gameObject().name());
    }
    EXPECT_EQ(a->first.collider->gameObject().name(), "Right");
    EXPECT_EQ(a->first.rigidbody, right);
    // The other box lies towards +x, so the normal pointing back at the left box is close to (-1,
    // 0, 0).
    EXPECT_LT(a->first.GetContact(0).normal.x, -0.9f);
}

TEST(PhysicsWorld, ReportsReachTheChildColliderAndTheBodyObject) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<GameObject> root = GameObject::Create("Car");
    root->transform().SetPosition({0, 2, 0});
    const Ref<Rigidbody> body = root->AddComponent<Rigidbody>();
    // The body sits on the parent and the collider on this child, which is added later, so the
    // collider has to find its body up the hierarchy.
    const Ref<GameObject> child = GameObject::Create("Bumper", Ref<Transform>(&root->transform()));
    child->AddComponent<BoxCollider>();
    const Ref<Recorder> onBody = root->AddComponent<Recorder>();
    const Ref<Recorder> onChild = child->AddComponent<Recorder>();
    scene.engine.RunFor(1.0f);
    EXPECT_EQ(onBody->enter, 1);
    EXPECT_EQ(onChild->enter, 1);
    EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    // Stay comes every step while resting.
    EXPECT_GT(onChild->stay, 20);
    const int before = onChild->stay;
    // One single step must add exactly one stay, which rules out both skipped and doubled reports.
    scene.engine.Step();
    EXPECT_EQ(onChild->stay, before + 1);
}

TEST(PhysicsWorld, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    // Declared before the scene, so it is destroyed after it and spans the scene's whole life.
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    PhysicsScene scene;
    const auto sink = std::make_shared<MemoryLogSink>();
    Log::AddSink(sink);
    PhysicsScene::Ground();
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 1, 0});
    const Ref<Recorder> thrower = box->gameObject().AddComponent<Recorder>();
    thrower->throwOnEnter = true;
    const Ref<Recorder> other = box->gameObject().AddComponent<Recorder>();
    scene.engine.RunFor(1.0f);
    EXPECT_EQ(thrower->enter, 1);
    EXPECT_EQ(other->enter, 1);
    EXPECT_TRUE(sink->Contains("handler failed"));
    // The checks above are EXPECTs, which carry on after a failure, so a failed check does not
    // leave the sink attached for later tests.
    Log::RemoveSink(sink);
}

TEST(PhysicsWorld, ABodyCrossingAStaticTriggerEntersAndExitsOnce) {
    PhysicsScene scene;
    const Ref<GameObject> zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    const Ref<Recorder> onZone = zone->AddComponent<Recorder>();
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Runner", {-5, 0, 0});
    body->SetVelocity({10, 0, 0});
    const Ref<Recorder> onBody = body->gameObject().AddComponent<Recorder>();
    // At 10 per second the runner goes from x = -5 to about x = 5, right through the zone, so both
    // the enter and the exit fall within this run.
    scene.engine.RunFor(1.0f);
    for (const Ref<Recorder>& side : {onZone, onBody}) {
        EXPECT_EQ(side->triggerEnter, 1);
        EXPECT_EQ(side->triggerExit, 1);
        EXPECT_GE(side->triggerStay, 5);
        // An overlap with a trigger must not also arrive as a solid collision.
        EXPECT_EQ(side->enter, 0);
    }
    EXPECT_EQ(onZone->triggerOthers, (std::vector<std::string>{"Runner"}));
    // The trigger pushed nothing.
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-4f);
}

TEST(PhysicsWorld, TriggersOnBodiesMeetStaticCollidersAndOtherTriggers) {
    PhysicsScene scene;
    const Ref<GameObject> wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>();
    const Ref<GameObject> water = GameObject::Create("Water");
    water->transform().SetPosition({0, 0, 10});
    water->AddComponent<BoxCollider>()->isTrigger = true;
    const Ref<Recorder> onWater = water->AddComponent<Recorder>();

    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Sensor", {0, 0, -3});
    body->GetComponent<BoxCollider>()->isTrigger = true;
    body->SetVelocity({0, 0, 5});
    const Ref<Recorder> onSensor = body->gameObject().AddComponent<Recorder>();
    // The sensor travels 5 * 2.5 = 12.5, from z = -3 to about 9.5. It gets there only if the wall
    // does not stop it, and it ends overlapping the water at z = 10.
    scene.engine.RunFor(2.5f);
    EXPECT_EQ(onSensor->triggerOthers, (std::vector<std::string>{"Wall", "Water"}));
    EXPECT_EQ(onWater->triggerOthers, (std::vector<std::string>{"Sensor"}));
}

TEST(PhysicsWorld, ColliderSettingsWrittenAtRunTimeTakeEffect) {
    PhysicsScene scene;
    const Ref<GameObject> ground = PhysicsScene::Ground();
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 0.5f, 0});
    const Ref<BoxCollider> collider = box->GetComponent<BoxCollider>();
    scene.engine.RunFor(0.5f);
    // The half height grows from 0.5 to 1.5 around a fixed centre, so the box suddenly reaches 1
    // into the ground and has to be pushed up until its centre rests at 1.5.
    collider->size = {1, 3, 1};
    scene.engine.RunFor(1.0f);
    EXPECT_NEAR(box->position().y, 1.5f, 0.03f);

    // The ground turned into a trigger lets the box fall through.
    ground->GetComponent<BoxCollider>()->isTrigger = true;
    scene.engine.RunFor(0.5f);
    EXPECT_LT(box->position().y, 0.5f);
}

TEST(PhysicsWorld, DisabledInactiveAndDestroyedCollidersLeaveTheWorld) {
    PhysicsScene scene;
    const Ref<GameObject> ground = PhysicsScene::Ground();
    const Ref<BoxCollider> collider = ground->GetComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    collider->SetEnabled(false);
    // No step runs between the change and the ray, so queries must see the new state at once.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    collider->SetEnabled(true);
    ground->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    ground->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));

    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 3, 0});
    scene.engine.RunFor(0.2f);
    Object::DestroyImmediate(Ref<Object>(ground.Get()));
    scene.engine.RunFor(1.0f);
    EXPECT_LT(box->position().y, 0.0f);
    Object::Destroy(Ref<Object>(&box->gameObject()));
    scene.engine.Step();
    // The ground and the box were the scene's only colliders, so even a sphere this large must
    // find nothing.
    EXPECT_FALSE(Physics::CheckSphere(Vector3::zero(), 100.0f));
}

TEST(PhysicsWorld, ABodyDisabledLeavesItsCollidersStatic) {
    PhysicsScene scene;
    const Ref<Rigidbody> body = PhysicsScene::Box("Box", {0, 3, 0});
    scene.engine.RunFor(0.2f);
    body->SetEnabled(false);
    const float y = body->position().y;
    scene.engine.RunFor(0.5f);
    // Exact equality is meant: a disabled body is not moved at all, not even by rounding.
    EXPECT_EQ(body->position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The ray still hits the box's collider, but the hit names no body while that body is
    // disabled.
    EXPECT_EQ(hit.rigidbody, nullptr);
    body->SetEnabled(true);
    scene.engine.RunFor(0.5f);
    EXPECT_LT(body->position().y, y - 0.5f);
}

TEST(PhysicsWorld, MaterialsDecideSlidingAndBouncing) {
    PhysicsScene scene;
    const Ref<GameObject> ramp = PhysicsScene::Ground({40, 1, 40});
    // Turning by 20 degrees about z lifts the +x side, so downhill is towards -x.
    ramp->transform().SetRotation(Quaternion::Euler(0, 0, 20));
    auto ice = std::make_shared<PhysicMaterial>("Ice");
    ice->dynamicFriction = ice->staticFriction = 0.0f;
    // With Minimum the zero wins whatever friction the ramp has; with Maximum below, the glue's 1
    // is the least that can result.
    ice->frictionCombine = PhysicMaterial::Combine::Minimum;
    auto glue = std::make_shared<PhysicMaterial>("Glue");
    glue->dynamicFriction = glue->staticFriction = 1.0f;
    glue->frictionCombine = PhysicMaterial::Combine::Maximum;
    const Ref<Rigidbody> sliding = PhysicsScene::Box("Sliding", {0, 2, -5});
    sliding->GetComponent<BoxCollider>()->sharedMaterial = ice;
    // Turned like the ramp so that the box lands flat on its face instead of tipping over an edge.
    sliding->transform().SetRotation(Quaternion::Euler(0, 0, 20));
    const Ref<Rigidbody> holding = PhysicsScene::Box("Holding", {0, 2, 5});
    holding->GetComponent<BoxCollider>()->sharedMaterial = glue;
    holding->transform().SetRotation(Quaternion::Euler(0, 0, 20));
    scene.engine.RunFor(2.0f);
    EXPECT_LT(sliding->position().x, -3.0f);
    // A slope of 20 degrees needs friction of about tan 20 = 0.36 to hold a box, well under the
    // glue's 1.
    EXPECT_GT(holding->position().x, -0.5f);

    // Swapped at run time, the ice lets the held box go.
    const float held = holding->position().x;
    holding->GetComponent<BoxCollider>()->sharedMaterial = ice;
    scene.engine.RunFor(1.0f);
    EXPECT_LT(holding->position().x, held - 1.0f);
}

}  // namespace
}  // namespace engine::physics::test
