// The world passes on to Bullet only what changed since the last step; these hold that every kind
// of change still arrives, also on bodies gone to sleep and on static colliders left alone for a
// while, and that Bullet's moves still come back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/State.h"

namespace engine::physics::test {
namespace {

constexpr float kSettle = 3.0f;

// The height at which a ray straight down at (x, z) first meets something on the layers.
float HitHeight(float x, float z, int layers = Physics::kAllLayers) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 50, z}, Vector3::down(), hit, 100.0f, layers)) {
        return -1000.0f;
    }
    return hit.point.y;
}

// A scene left to settle: a box asleep on the ground, and a static platform under a static parent.
struct SettledScene {
    PhysicsScene scene;
    Ref<GameObject> ground = PhysicsScene::Ground();
    Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 0.5f, 0});
    Ref<GameObject> holder = GameObject::Create("Holder");
    Ref<GameObject> platform = GameObject::Create("Platform", Ref<Transform>(&holder->transform()));

    SettledScene() {
        holder->transform().SetPosition({10, 0, 0});
        platform->transform().SetLocalPosition({0, 2, 0});
        platform->AddComponent<BoxCollider>()->size = {2, 1, 2};
        scene.engine.RunFor(kSettle);
    }
};

TEST(PhysicsWorld, EveryChangeToAResolvedSceneReachesBulletInTheNextStep) {
    struct Case {
        std::string name;
        std::function<void(SettledScene&)> change;
        std::function<void(SettledScene&)> check;
    };
    const std::vector<Case> cases = {
        {"position of a sleeping body",
         [](SettledScene& s) { s.box->transform().SetPosition({0, 0.5f, 5}); },
         [](SettledScene&) {
             EXPECT_NEAR(HitHeight(0, 5), 1.0f, 0.05f);
             EXPECT_NEAR(HitHeight(0, 0), 0.0f, 0.05f);
         }},
        {"rotation of a sleeping body",
         [](SettledScene& s) { s.box->transform().SetRotation(Quaternion::Euler(0, 0, 45)); },
         // The box turned on its edge reaches higher than its face did.
         [](SettledScene&) { EXPECT_GT(HitHeight(0, 0), 1.15f); }},
        {"velocity of a sleeping body",
         [](SettledScene& s) { s.box->SetVelocity({0, 5, 0}); },
         [](SettledScene& s) { EXPECT_GT(s.box->position().y, 0.55f); }},
        {"mass of a sleeping body",
         [](SettledScene& s) {
             s.box->mass = 4.0f;
             s.box->AddForce({0, 40, 0}, ForceMode::Impulse);
         },
         [](SettledScene& s) { EXPECT_NEAR(s.box->velocity().y, 10.0f - 9.81f * 0.02f, 0.05f); }},
        {"size of a sleeping body's collider",
         [](SettledScene& s) { s.box->GetComponent<BoxCollider>()->size = {1, 3, 1}; },
         [](SettledScene&) { EXPECT_NEAR(HitHeight(0, 0), 2.0f, 0.05f); }},
        {"scale of a static collider",
         [](SettledScene& s) { s.platform->transform().SetLocalScale({1, 3, 1}); },
         [](SettledScene&) { EXPECT_NEAR(HitHeight(10, 0), 3.5f, 0.01f); }},
        {"position of a static collider's parent",
         [](SettledScene& s) { s.holder->transform().SetPosition({20, 0, 0}); },
         [](SettledScene&) {
             EXPECT_NEAR(HitHeight(20, 0), 2.5f, 0.01f);
             EXPECT_NEAR(HitHeight(10, 0), 0.0f, 0.01f);
         }},
        {"layer of a static collider",
         [](SettledScene& s) { s.platform->SetLayer(3); },
         [](SettledScene&) {
             EXPECT_NEAR(HitHeight(10, 0, ~(1 << 3)), 0.0f, 0.01f);
             EXPECT_NEAR(HitHeight(10, 0, 1 << 3), 2.5f, 0.01f);
         }},
        // What sleeps on a collider that stops holding it up falls.
        {"trigger flag of the ground under a body",
         [](SettledScene& s) { s.ground->GetComponent<BoxCollider>()->isTrigger = true; },
         [](SettledScene& s) {
             s.scene.engine.RunFor(0.5f);
             EXPECT_LT(s.box->position().y, 0.0f);
         }},
        {"the ground under a body switched off",
         [](SettledScene& s) { s.ground->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](SettledScene& s) {
             s.scene.engine.RunFor(0.5f);
             EXPECT_LT(s.box->position().y, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettledScene s;
        ASSERT_TRUE(s.box->IsSleeping());
        c.change(s);
        s.scene.engine.Step();
        c.check(s);
    }
}

// A box sliding along the ground, awake, whose pose Bullet has written back for a few steps: the
// world then trusts that nothing but its own write moved the object.
struct SlidingScene {
    PhysicsScene scene;
    Ref<GameObject> ground = PhysicsScene::Ground();
    Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 0.5f, 0});
    std::shared_ptr<PhysicMaterial> material = std::make_shared<PhysicMaterial>();

    SlidingScene() {
        box->GetComponent<BoxCollider>()->sharedMaterial = material;
        scene.engine.RunFor(0.5f);
        box->SetVelocity({5, 0, 0});
        scene.engine.RunFor(0.1f);
    }
};

TEST(PhysicsWorld, EveryChangeToAMovingBodyReachesBulletInTheNextStep) {
    struct Case {
        std::string name;
        std::function<void(SlidingScene&)> change;
        std::function<void(SlidingScene&)> check;
    };
    const std::vector<Case> cases = {
        {"position written by code",
         [](SlidingScene& s) { s.box->transform().SetPosition({0, 0.5f, 6}); },
         [](SlidingScene& s) {
             EXPECT_NEAR(s.box->position().z, 6.0f, 0.01f);
             EXPECT_NEAR(HitHeight(s.box->position().x, 6), 1.0f, 0.05f);
         }},
        {"scale of the body's object",
         [](SlidingScene& s) { s.box->transform().SetLocalScale({1, 3, 1}); },
         [](SlidingScene& s) { EXPECT_GT(HitHeight(s.box->position().x, 0), 1.5f); }},
        {"size of the body's collider",
         [](SlidingScene& s) { s.box->GetComponent<BoxCollider>()->size = {1, 3, 1}; },
         [](SlidingScene& s) { EXPECT_GT(HitHeight(s.box->position().x, 0), 1.5f); }},
        // The same material changed in place: with its lower friction the box slides on unslowed.
        {"friction of the body's material",
         [](SlidingScene& s) {
             s.material->dynamicFriction = 0.0f;
             s.material->frictionCombine = PhysicMaterial::Combine::Minimum;
         },
         [](SlidingScene& s) {
             const float before = s.box->velocity().x;
             s.scene.engine.RunFor(0.2f);
             EXPECT_NEAR(s.box->velocity().x, before, 0.01f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlidingScene s;
        ASSERT_FALSE(s.box->IsSleeping());
        ASSERT_GT(s.box->velocity().x, 3.0f);
        c.change(s);
        s.scene.engine.Step();
        c.check(s);
    }
    // Left alone, the same box is slowed by the ground.
    SlidingScene s;
    const float before = s.box->velocity().x;
    s.scene.engine.RunFor(0.2f);
    EXPECT_LT(s.box->velocity().x, before - 0.5f);
}

TEST(PhysicsWorld, BulletsMovesComeBackAndSleepingBodiesKeepTheirPose) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> resting = PhysicsScene::Box("Resting", {0, 0.5f, 0});
    scene.engine.RunFor(kSettle);
    ASSERT_TRUE(resting->IsSleeping());
    const Vector3 restingAt = resting->position();

    // A falling box shows each step's pose, while the sleeping one stays exactly where it was.
    const Ref<Rigidbody> falling = PhysicsScene::Box("Falling", {5, 10, 0});
    float last = falling->position().y;
    for (int i = 0; i < 10; ++i) {
        scene.engine.Step();
        EXPECT_LT(falling->position().y, last);
        last = falling->position().y;
    }
    EXPECT_EQ(resting->position(), restingAt);
    EXPECT_TRUE(resting->IsSleeping());

    // Knocked awake by a box landing on it, it moves again and shows it.
    falling->SetPosition({0, 1.6f, 0});
    falling->SetVelocity({0, -3, 0});
    scene.engine.RunFor(0.5f);
    EXPECT_FALSE(resting->IsSleeping());
    EXPECT_NEAR(falling->position().y, 1.5f, 0.05f);
}

TEST(PhysicsWorld, ASleepingBodyUnderAMovedObjectMovesWithIt) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<GameObject> holder = GameObject::Create("Holder");
    const Ref<GameObject> boxObject = GameObject::Create("Box", Ref<Transform>(&holder->transform()));
    boxObject->transform().SetLocalPosition({0, 0.5f, 0});
    boxObject->AddComponent<BoxCollider>();
    const Ref<Rigidbody> box = boxObject->AddComponent<Rigidbody>();
    scene.engine.RunFor(kSettle);
    ASSERT_TRUE(box->IsSleeping());

    holder->transform().SetPosition({4, 0, 0});
    scene.engine.Step();
    EXPECT_NEAR(box->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(HitHeight(4, 0), 1.0f, 0.05f);
}

// Counts the reports its object gets.
class Counter final : public Behaviour {
    ENGINE_COMPONENT(Counter)
public:
    int enter = 0, stay = 0, exit = 0;
    size_t points = 0;

    void OnCollisionEnter(const Collision& collision) override {
        ++enter;
        points = collision.contacts.size();
    }
    void OnCollisionStay(const Collision& collision) override {
        ++stay;
        points = collision.contacts.size();
    }
    void OnCollisionExit(const Collision&) override { ++exit; }
};

TEST(PhysicsWorld, AListenerAddedToAPairInTouchHearsItStayAndLeave) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 0.5f, 0});
    scene.engine.RunFor(0.5f);

    // Nobody listened while the pair came into touch: the pair was still kept, so no late entry.
    const Ref<Counter> counter = box->gameObject().AddComponent<Counter>();
    scene.engine.RunFor(0.2f);
    EXPECT_EQ(counter->enter, 0);
    EXPECT_GE(counter->stay, 9);
    EXPECT_GE(counter->points, 1u);

    box->SetPosition({0, 5, 0});
    scene.engine.Step();
    EXPECT_EQ(counter->exit, 1);

    // A listener removed hears nothing more; one added again hears the next touch from its start.
    Object::DestroyImmediate(Ref<Object>(counter.Get()));
    scene.engine.RunFor(2.0f);
    const Ref<Counter> again = box->gameObject().AddComponent<Counter>();
    box->SetPosition({0, 1.0f, 0});
    scene.engine.RunFor(0.5f);
    EXPECT_EQ(again->enter, 1);
    EXPECT_GE(again->points, 1u);
}

// Counts the trigger reports of a body's trigger, by the other collider's object.
class TriggerCounter final : public Behaviour {
    ENGINE_COMPONENT(TriggerCounter)
public:
    std::map<std::string, int> enter, stay, exit;

    void OnTriggerEnter(Collider& other) override { ++enter[other.gameObject().name()]; }
    void OnTriggerStay(Collider& other) override { ++stay[other.gameObject().name()]; }
    void OnTriggerExit(Collider& other) override { ++exit[other.gameObject().name()]; }
};

// The settled box with a trigger round it, and what the box hears through each.
struct SensedBox {
    Ref<BoxCollider> outline;
    Ref<Counter> touches;
    Ref<TriggerCounter> heard;
};

SensedBox Sense(const SettledScene& s) {
    const Ref<GameObject> sensor = GameObject::Create("Sensor", Ref<Transform>(&s.box->transform()));
    SensedBox sensed{sensor->AddComponent<BoxCollider>(), s.box->gameObject().AddComponent<Counter>(),
                     s.box->gameObject().AddComponent<TriggerCounter>()};
    sensed.outline->size = {3, 1.2f, 3};
    sensed.outline->isTrigger = true;
    return sensed;
}

// Bullet does not test two sleeping things against each other, and a static left alone counts as one; what
// a sleeping body touches is still reported each step, and a static that comes or moves is tested at once.
TEST(PhysicsWorld, ABodyAsleepAndItsTriggerHearStillStaticsStayAndStaticsThatComeOrGo) {
    SettledScene s;
    ASSERT_TRUE(s.box->IsSleeping());
    const auto [outline, touches, heard] = Sense(s);
    s.scene.engine.RunFor(0.5f);
    ASSERT_TRUE(s.box->IsSleeping());
    EXPECT_GE(touches->stay, 20);
    EXPECT_GE(heard->stay["Ground"], 20);

    const Ref<GameObject> post = GameObject::Create("Post");
    post->transform().SetPosition({1.2f, 0.5f, 0});
    post->AddComponent<BoxCollider>()->size = {0.2f, 1, 0.2f};
    s.scene.engine.Step();
    EXPECT_EQ(heard->enter["Post"], 1);
    s.scene.engine.RunFor(0.2f);
    EXPECT_GE(heard->stay["Post"], 8);
    post->transform().SetPosition({6, 0.5f, 0});
    s.scene.engine.Step();
    EXPECT_EQ(heard->exit["Post"], 1);
    post->transform().SetPosition({-1.2f, 0.5f, 0});
    s.scene.engine.Step();
    EXPECT_EQ(heard->enter["Post"], 2);
    EXPECT_TRUE(s.box->IsSleeping());
    EXPECT_EQ(touches->exit, 0);
}

// Changes that make Bullet's pairs anew (a trigger's new size, other layers' collisions) leave a sleeping body
// and its trigger touching the ground as before: no exit, and the stays go on with their points.
TEST(PhysicsWorld, ASleepingBodyGoesOnTouchingTheGroundThroughChangesThatRemakeItsPairs) {
    struct Case {
        std::string name;
        std::function<void(BoxCollider&)> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [](BoxCollider&) {}},
        {"its trigger resized", [](BoxCollider& outline) { outline.size = {3.5f, 1.2f, 3.5f}; }},
        // A query syncs the world before the step does.
        {"the collisions of two other layers",
         [](BoxCollider&) {
             Physics::IgnoreLayerCollision(5, 6);
             HitHeight(0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettledScene s;
        const auto [outline, touches, heard] = Sense(s);
        s.scene.engine.RunFor(0.2f);
        ASSERT_TRUE(s.box->IsSleeping());
        const int stays = touches->stay;
        const int triggerStays = heard->stay["Ground"];

        c.change(*outline);
        s.scene.engine.RunFor(0.2f);
        EXPECT_TRUE(s.box->IsSleeping());
        EXPECT_EQ(touches->exit, 0);
        EXPECT_EQ(heard->exit["Ground"], 0);
        EXPECT_GE(touches->stay, stays + 9);
        EXPECT_GE(touches->points, 1u);
        EXPECT_GE(heard->stay["Ground"], triggerStays + 9);
    }
}

// A static left alone sleeps, but a ray still finds it to its very edge, whenever the ray is cast, also after
// the layers' collisions changed.
TEST(PhysicsWorld, ARayFindsASleepingStaticToItsEdge) {
    PhysicsScene scene;
    const Ref<GameObject> ground = GameObject::Create("Slab");
    ground->transform().SetPosition({0, 0.7f, 0});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        if (step == 3) {
            // Every pair is made anew.
            Physics::IgnoreLayerCollision(5, 6);
        }
        EXPECT_NEAR(HitHeight(20, 0), 1.2f, 1e-4f);
        EXPECT_NEAR(HitHeight(-20, 20), 1.2f, 1e-4f);
        EXPECT_EQ(HitHeight(20.1f, 0), -1000.0f);
        scene.engine.Step();
    }
}

// A behaviour that handles no contact message.
class Quiet final : public Behaviour {
    ENGINE_COMPONENT(Quiet)
};

// On its first stay, gives the target object a listener of its own.
class ListenerAdder final : public Behaviour {
    ENGINE_COMPONENT(ListenerAdder)
public:
    Ref<GameObject> target;
    void OnCollisionStay(const Collision&) override {
        if (target && !target->GetComponent<Counter>()) {
            target->AddComponent<Counter>();
        }
    }
};

// A stay that nobody handles as the step's reports are collected still reaches a listener added while they
// are delivered, in the same step, as it reaches one added before.
TEST(PhysicsWorld, AListenerAddedWhileTheReportsAreDeliveredHearsTheStaysAfterIt) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> first = PhysicsScene::Box("First", {0, 0.5f, 0});
    const Ref<Rigidbody> second = PhysicsScene::Box("Second", {3, 0.5f, 0});
    second->gameObject().AddComponent<Quiet>();
    scene.engine.RunFor(kSettle);
    ASSERT_TRUE(second->IsSleeping());

    first->gameObject().AddComponent<ListenerAdder>()->target = Ref<GameObject>(&second->gameObject());
    scene.engine.Step();
    const Ref<Counter> counter = second->gameObject().GetComponent<Counter>();
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->stay, 1);
    EXPECT_GE(counter->points, 1u);
    scene.engine.Step();
    EXPECT_EQ(counter->stay, 2);
}

// A trigger that grows or shrinks (a sensor stretched with speed) finds what it now reaches and leaves what
// it no longer does, on a body awake or asleep, and solid bodies still pass through it.
TEST(PhysicsWorld, AResizedTriggerEntersWhatItReachesAndLeavesWhatItNoLongerDoes) {
    for (const bool asleep : {false, true}) {
        SCOPED_TRACE(asleep ? "asleep" : "awake");
        SettledScene s;
        const Ref<GameObject> sensor = GameObject::Create("Sensor", Ref<Transform>(&s.box->transform()));
        const Ref<BoxCollider> outline = sensor->AddComponent<BoxCollider>();
        outline->size = {1.2f, 0.6f, 1.2f};
        outline->isTrigger = true;
        const Ref<TriggerCounter> heard = s.box->gameObject().AddComponent<TriggerCounter>();
        const Ref<Rigidbody> walker = PhysicsScene::FloatingBox("Walker", {2.5f, 0.5f, 0});
        walker->isKinematic = true;
        s.scene.engine.RunFor(0.2f);
        if (!asleep) {
            s.box->WakeUp();
        }
        ASSERT_EQ(s.box->IsSleeping(), asleep);
        EXPECT_EQ(heard->enter["Walker"], 0);

        outline->size = {5, 0.6f, 1.2f};
        s.scene.engine.Step();
        EXPECT_EQ(heard->enter["Walker"], 1);
        s.scene.engine.RunFor(0.1f);
        EXPECT_GE(heard->stay["Walker"], 4);
        outline->size = {1.5f, 0.6f, 1.2f};
        s.scene.engine.Step();
        EXPECT_EQ(heard->exit["Walker"], 1);
        // Turned into a sphere as wide it reaches the walker again.
        sensor->AddComponent<SphereCollider>()->radius = 2.5f;
        sensor->GetComponent<SphereCollider>()->isTrigger = true;
        s.scene.engine.Step();
        EXPECT_EQ(heard->enter["Walker"], 2);
        EXPECT_NEAR(s.box->position().y, 0.5f, 0.02f);
    }
}

// Triggers resized in the same step each leave what they no longer reach.
TEST(PhysicsWorld, TriggersResizedTogetherEachLeaveWhatTheyNoLongerReach) {
    SettledScene s;
    const Ref<TriggerCounter> heard = s.box->gameObject().AddComponent<TriggerCounter>();
    std::vector<Ref<BoxCollider>> outlines;
    for (int i = 0; i < 3; ++i) {
        const float z = 3.0f * static_cast<float>(i - 1);
        const Ref<GameObject> sensor = GameObject::Create("Sensor", Ref<Transform>(&s.box->transform()));
        sensor->transform().SetLocalPosition({0, 0, z});
        outlines.push_back(sensor->AddComponent<BoxCollider>());
        outlines.back()->size = {5, 0.6f, 1.2f};
        outlines.back()->isTrigger = true;
        PhysicsScene::FloatingBox("Walker" + std::to_string(i), {2.0f, 0.5f, z})->isKinematic = true;
    }
    s.scene.engine.RunFor(0.2f);
    for (const Ref<BoxCollider>& outline : outlines) {
        outline->size = {1.5f, 0.6f, 1.2f};
    }
    s.scene.engine.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(heard->enter["Walker" + std::to_string(i)], 1) << i;
        EXPECT_EQ(heard->exit["Walker" + std::to_string(i)], 1) << i;
    }
}

// A body asleep on the ground goes on touching it, with its points, until it is moved off; woken by a
// push it slides on the ground rather than through it.
TEST(PhysicsWorld, ABodyAsleepOnTheGroundGoesOnTouchingItUntilItLeaves) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 0.5f, 0});
    const Ref<Counter> counter = box->gameObject().AddComponent<Counter>();
    scene.engine.RunFor(kSettle);
    ASSERT_TRUE(box->IsSleeping());
    const int stays = counter->stay;
    scene.engine.RunFor(0.2f);
    EXPECT_GE(counter->stay, stays + 9);
    EXPECT_GE(counter->points, 1u);
    EXPECT_EQ(counter->exit, 0);

    box->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    scene.engine.RunFor(0.3f);
    EXPECT_GT(box->position().x, 0.3f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    EXPECT_EQ(counter->exit, 0);

    box->SetPosition({0, 5, 0});
    scene.engine.Step();
    EXPECT_EQ(counter->exit, 1);
}

// A body of its own under another keeps to its own motion: asleep, it stays where it lies while the body
// above it in the hierarchy slides away.
TEST(PhysicsWorld, ASleepingBodyUnderAnotherStaysPutWhenThatOneMoves) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> parent = PhysicsScene::Box("Parent", {0, 0.5f, 0});
    const Ref<GameObject> childObject = GameObject::Create("Child", Ref<Transform>(&parent->transform()));
    childObject->transform().SetLocalPosition({3, 0, 0});
    childObject->AddComponent<BoxCollider>();
    const Ref<Rigidbody> child = childObject->AddComponent<Rigidbody>();
    scene.engine.RunFor(kSettle);
    ASSERT_TRUE(child->IsSleeping());
    const Vector3 lying = child->position();

    parent->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    scene.engine.RunFor(0.3f);
    EXPECT_GT(parent->position().x, 0.3f);
    EXPECT_LT(Vector3::Distance(child->position(), lying), 1e-3f);
    EXPECT_TRUE(child->IsSleeping());
}


// Two kinematic bodies and a plain object; a part under a middle object under body A. Every change of the
// objects above the part, or of the bodies among them, moves the part to the body it now rides with.
struct RidingScene {
    PhysicsScene scene;
    Ref<GameObject> a = Holder("A", {0, 0, 0}, true);
    Ref<GameObject> b = Holder("B", {10, 0, 0}, true);
    Ref<GameObject> plain = Holder("Plain", {20, 0, 0}, false);
    Ref<GameObject> middle = GameObject::Create("Middle", Ref<Transform>(&a->transform()));
    Ref<GameObject> part = GameObject::Create("Part", Ref<Transform>(&middle->transform()));
    Ref<GameObject> other = GameObject::Create("Other");

    static Ref<GameObject> Holder(const std::string& name, const Vector3& at, bool body) {
        Ref<GameObject> object = GameObject::Create(name);
        object->transform().SetPosition(at);
        if (body) {
            object->AddComponent<Rigidbody>()->isKinematic = true;
        }
        return object;
    }

    explicit RidingScene(bool trigger) {
        middle->transform().SetLocalPosition({0, 0, 5});
        part->AddComponent<BoxCollider>()->isTrigger = trigger;
        scene.engine.RunFor(0.1f);
    }

    // The body the world moves the part with, as a ray down onto it finds.
    Ref<Rigidbody> RiddenBody() const {
        const Vector3 at = part->transform().position();
        const std::vector<RaycastHit> hits = Physics::RaycastAll(
            {at.x, 10, at.z}, Vector3::down(), 20.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide);
        for (const RaycastHit& hit : hits) {
            if (hit.collider.Get() == part->GetComponent<BoxCollider>().Get()) {
                return hit.rigidbody;
            }
        }
        ADD_FAILURE() << "the part was not hit";
        return {};
    }
};

TEST(PhysicsWorld, AColliderRidesWithTheBodyAboveItThroughEveryChangeOfItsParents) {
    struct Case {
        std::string name;
        std::function<void(RidingScene&)> change;
        std::function<Ref<Rigidbody>(RidingScene&)> expected;
    };
    const auto bodyOf = [](const Ref<GameObject>& object) { return object->GetComponent<Rigidbody>(); };
    const auto none = [](RidingScene&) { return Ref<Rigidbody>(); };
    const std::vector<Case> cases = {
        {"nothing", [](RidingScene&) {}, [&](RidingScene& s) { return bodyOf(s.a); }},
        {"another object moved under a body",
         [](RidingScene& s) { s.other->transform().SetParent(Ref<Transform>(&s.b->transform())); },
         [&](RidingScene& s) { return bodyOf(s.a); }},
        {"the part moved under another body",
         [](RidingScene& s) { s.part->transform().SetParent(Ref<Transform>(&s.b->transform())); },
         [&](RidingScene& s) { return bodyOf(s.b); }},
        {"the object between moved under another body",
         [](RidingScene& s) { s.middle->transform().SetParent(Ref<Transform>(&s.b->transform())); },
         [&](RidingScene& s) { return bodyOf(s.b); }},
        {"the object between moved under a plain object",
         [](RidingScene& s) { s.middle->transform().SetParent(Ref<Transform>(&s.plain->transform())); },
         none},
        {"the part moved to the root",
         [](RidingScene& s) { s.part->transform().SetParent(Ref<Transform>()); }, none},
        {"a body added to the object between",
         [](RidingScene& s) { s.middle->AddComponent<Rigidbody>()->isKinematic = true; },
         [&](RidingScene& s) { return bodyOf(s.middle); }},
        {"the body above removed",
         [&](RidingScene& s) { Object::DestroyImmediate(Ref<Object>(bodyOf(s.a).Get())); }, none},
        // Moved once more after its new parent was taken, in a later step: the part's pose went stale
        // before the move and was not read in between.
        {"the part moved, then moved under another body",
         [](RidingScene& s) {
             s.part->transform().SetLocalPosition({0, 0, 1});
             s.other->transform().SetParent(Ref<Transform>(&s.plain->transform()));
             s.scene.engine.Step();
             s.part->transform().SetLocalPosition({0, 0, 0});
             s.part->transform().SetParent(Ref<Transform>(&s.b->transform()));
         },
         [&](RidingScene& s) { return bodyOf(s.b); }},
        {"the plain object above moved under a body",
         [](RidingScene& s) {
             s.part->transform().SetParent(Ref<Transform>(&s.plain->transform()));
             s.scene.engine.Step();
             s.plain->transform().SetParent(Ref<Transform>(&s.b->transform()));
         },
         [&](RidingScene& s) { return bodyOf(s.b); }},
        // A way up longer than the world keeps, whose top changes after the part was placed under it.
        {"an object far up a long way moved under another body",
         [](RidingScene& s) {
             Ref<Transform> top(&s.b->transform());
             std::vector<Ref<GameObject>> way;
             for (int i = 0; i < 14; ++i) {
                 way.push_back(GameObject::Create("Link", top));
                 top = Ref<Transform>(&way.back()->transform());
             }
             s.part->transform().SetParent(top);
             s.scene.engine.Step();
             way.front()->transform().SetParent(Ref<Transform>(&s.a->transform()));
         },
         [&](RidingScene& s) { return bodyOf(s.a); }},
    };
    for (const bool trigger : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (trigger ? " (a trigger)" : ""));
            RidingScene s(trigger);
            ASSERT_EQ(s.RiddenBody().Get(), bodyOf(s.a).Get());
            c.change(s);
            s.scene.engine.Step();
            EXPECT_EQ(s.RiddenBody().Get(), c.expected(s).Get());
        }
    }
}


// Colliders under a body, on objects of their own and in its compound, and static ones, whose ways up
// are written again and again with the bits they hold, among writes of new bits, reshapes, new parents.
struct RewrittenScene {
    PhysicsScene scene;
    Ref<GameObject> body = GameObject::Create("Body");
    Ref<GameObject> middle = GameObject::Create("Middle", Ref<Transform>(&body->transform()));
    Ref<GameObject> far = GameObject::Create("Far");
    Ref<GameObject> turned = GameObject::Create("Turned");
    Ref<GameObject> holder = GameObject::Create("Holder");
    Ref<GameObject> stand = GameObject::Create("Stand", Ref<Transform>(&holder->transform()));
    Ref<SphereCollider> sphere;
    Ref<BoxCollider> sensor;
    Ref<BoxCollider> part;
    Ref<BoxCollider> post;
    std::vector<Ref<Collider>> colliders;

    explicit RewrittenScene(bool keepWays) {
        body->transform().SetLocalPosition({1, 2, 3});
        body->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
        body->AddComponent<Rigidbody>()->isKinematic = true;
        middle->transform().SetLocalPosition({0, 0.5f, 0.25f});
        middle->transform().SetLocalRotation(Quaternion::Euler(10, 0, 5));
        far->transform().SetLocalPosition({-4, 1, 0});
        turned->transform().SetLocalPosition({0, 3, -2});
        turned->transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
        holder->transform().SetLocalPosition({5, 0, 0});
        stand->transform().SetLocalPosition({0, 1, 0});
        const Ref<GameObject> seen = GameObject::Create("Seen", Ref<Transform>(&middle->transform()));
        sphere = seen->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.75f;
        sphere->center = {0.3f, 0, 0.2f};
        sensor = middle->AddComponent<BoxCollider>();
        sensor->isTrigger = true;
        sensor->size = {1, 0.5f, 2};
        sensor->center = {0, 0.1f, 0};
        part = GameObject::Create("Part", Ref<Transform>(&middle->transform()))->AddComponent<BoxCollider>();
        part->size = {0.5f, 0.5f, 0.5f};
        post = stand->AddComponent<BoxCollider>();
        colliders = {Ref<Collider>(sphere.Get()), Ref<Collider>(sensor.Get()), Ref<Collider>(part.Get()),
                     Ref<Collider>(post.Get())};
        for (const Ref<Collider>& collider : colliders) {
            PhysicsWorld::StateOf(*collider).wayKeepable = keepWays;
        }
    }

    static void Rewrite(const Ref<GameObject>& object) {
        Transform& t = object->transform();
        t.SetLocalPosition(t.localPosition());
        t.SetLocalScale(t.localScale());
    }

    static std::string Bits(const float* values, size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i) {
            uint32_t bits = 0;
            std::memcpy(&bits, &values[i], sizeof(bits));
            char text[12];
            std::snprintf(text, sizeof(text), "%08x ", bits);
            out += text;
        }
        return out;
    }
    static std::string Bits(const btTransform& pose) {
        std::string out;
        for (int row = 0; row < 3; ++row) {
            out += Bits(pose.getBasis()[row].m_floats, 3);
        }
        return out + Bits(pose.getOrigin().m_floats, 3);
    }

    // What the world placed each collider as, bit for bit, and how many of them it placed from a kept way.
    std::string Placed(int& kept) const {
        std::string out;
        for (const Ref<Collider>& collider : colliders) {
            const internal::ColliderState& s = PhysicsWorld::StateOf(*collider);
            kept += s.wayLength != 0 ? 1 : 0;
            out += collider->gameObject().name() + ": pose " + Bits(s.pose);
            if (s.key) {
                out += "scale " + Bits(&s.key->scale.x, 3);
            }
            if (s.object) {
                out += "object " + Bits(s.object->getWorldTransform()) + "state " +
                       std::to_string(s.object->getActivationState());
                if (const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle()) {
                    out += " box " + Bits(proxy->m_aabbMin.m_floats, 3) + Bits(proxy->m_aabbMax.m_floats, 3);
                }
            }
            out += s.attachedTo != nullptr ? " on a body" : "";
            out += s.compoundOf != nullptr ? " in a compound" : "";
            out += "\n";
        }
        return out;
    }
};

TEST(PhysicsWorld, CollidersWrittenWithTheBitsTheyHoldArePlacedAsWhenTheirPosesAreRead) {
    using Scene = RewrittenScene;
    struct Step {
        std::string name;
        std::function<void(Scene&)> change;
    };
    const auto rewriteBody = [](Scene& s) { Scene::Rewrite(s.body); };
    const std::vector<Step> steps = {
        {"nothing", [](Scene&) {}},
        {"the body rewritten", rewriteBody},
        {"the body rewritten again", rewriteBody},
        {"the middle rewritten", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"the body moved",
         [](Scene& s) { s.body->transform().SetLocalPosition(s.body->transform().localPosition() + Vector3(0.01f, 0, 0)); }},
        {"the body rewritten after its move", rewriteBody},
        {"the body rewritten once more", rewriteBody},
        {"a radius changed as the body is rewritten",
         [](Scene& s) {
             s.sphere->radius = 0.8f;
             Scene::Rewrite(s.body);
         }},
        {"centres changed with nothing written",
         [](Scene& s) {
             s.sphere->center = {0.35f, 0, 0.2f};
             s.sensor->center = {0, 0.2f, 0};
             s.part->center = {0.1f, 0, 0};
         }},
        {"the body rewritten after the centres", rewriteBody},
        {"a centre changed as the body is rewritten",
         [](Scene& s) {
             s.sensor->center = {0, 0.25f, 0};
             Scene::Rewrite(s.body);
         }},
        {"the middle at a zero", [](Scene& s) { s.middle->transform().SetLocalPosition({0, 0.5f, 0}); }},
        {"the middle rewritten at the zero", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"the middle at the zero of the other sign",
         [](Scene& s) { s.middle->transform().SetLocalPosition({0, 0.5f, -0.0f}); }},
        {"the middle rewritten at the other zero", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"the sphere moved under another object",
         [](Scene& s) { s.sphere->transform().SetParent(Ref<Transform>(&s.far->transform()), false); }},
        {"that object rewritten", [](Scene& s) { Scene::Rewrite(s.far); }},
        {"that object rewritten again", [](Scene& s) { Scene::Rewrite(s.far); }},
        {"that object moved under a plain turned one",
         [](Scene& s) { s.far->transform().SetParent(Ref<Transform>(&s.turned->transform()), false); }},
        {"that object rewritten under the turned one", [](Scene& s) { Scene::Rewrite(s.far); }},
        {"that object moved under the body",
         [](Scene& s) { s.far->transform().SetParent(Ref<Transform>(&s.body->transform()), false); }},
        {"the body rewritten above it", rewriteBody},
        {"that object moved back to the root",
         [](Scene& s) { s.far->transform().SetParent(Ref<Transform>(), false); }},
        {"the sphere moved far down a long way",
         [](Scene& s) {
             Ref<Transform> top(&s.far->transform());
             for (int i = 0; i < 5; ++i) {
                 top = Ref<Transform>(&GameObject::Create("Link", top)->transform());
             }
             s.sphere->transform().SetParent(top, false);
         }},
        {"the long way rewritten", [](Scene& s) { Scene::Rewrite(s.far); }},
        {"the long way rewritten again", [](Scene& s) { Scene::Rewrite(s.far); }},
        {"the sphere back under the middle",
         [](Scene& s) { s.sphere->transform().SetParent(Ref<Transform>(&s.middle->transform()), false); }},
        {"the body rewritten over the sphere", rewriteBody},
        {"the body rewritten over the sphere again", rewriteBody},
        {"the body scaled unevenly above a turn",
         [](Scene& s) { s.body->transform().SetLocalScale({1, 2, 0.5f}); }},
        {"the scaled body rewritten", rewriteBody},
        {"the scaled body rewritten again", rewriteBody},
        // The scale read from a turned, unevenly scaled matrix wobbles in its last bits: a shape made
        // now takes the scale read now, not the one its last shape was made with.
        {"the middle turned a hair under the scaled body",
         [](Scene& s) { s.middle->transform().SetLocalRotation(Quaternion::Euler(10.0003f, 0.0002f, 5)); }},
        {"the turned middle rewritten", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"radii and sizes changed as the scaled body is rewritten",
         [](Scene& s) {
             s.sphere->radius = 0.7f;
             s.sensor->size = {1, 0.6f, 2};
             Scene::Rewrite(s.body);
         }},
        {"the sensor switched off", [](Scene& s) { s.sensor->SetEnabled(false); }},
        {"the sensor switched on as the body is rewritten",
         [](Scene& s) {
             s.sensor->SetEnabled(true);
             Scene::Rewrite(s.body);
         }},
        {"the body rewritten over the sensor", rewriteBody},
        {"a body on the middle", [](Scene& s) { s.middle->AddComponent<Rigidbody>()->isKinematic = true; }},
        {"the outer body rewritten over the inner", rewriteBody},
        {"the inner body rewritten", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"the inner body gone",
         [](Scene& s) { Object::DestroyImmediate(Ref<Object>(s.middle->GetComponent<Rigidbody>().Get())); }},
        {"the body rewritten without the inner", rewriteBody},
        {"the middle at no number",
         [](Scene& s) {
             s.middle->transform().SetLocalPosition({std::numeric_limits<float>::quiet_NaN(), 0.5f, 0});
         }},
        {"the middle rewritten at no number", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"the middle rewritten at no number again", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"the middle back at a number", [](Scene& s) { s.middle->transform().SetLocalPosition({0, 0.5f, 0}); }},
        {"the middle rewritten at the number", [](Scene& s) { Scene::Rewrite(s.middle); }},
        {"the static post's holder rewritten", [](Scene& s) { Scene::Rewrite(s.holder); }},
        {"the holder rewritten again", [](Scene& s) { Scene::Rewrite(s.holder); }},
        {"the post resized as its holder is rewritten",
         [](Scene& s) {
             s.post->size = {1, 2, 1};
             Scene::Rewrite(s.holder);
         }},
        {"the holder moved", [](Scene& s) { s.holder->transform().SetLocalPosition({5, 0, 1}); }},
        {"the holder rewritten after its move", [](Scene& s) { Scene::Rewrite(s.holder); }},
        {"the holder rewritten once more", [](Scene& s) { Scene::Rewrite(s.holder); }},
    };
    // The same script with every way kept where the world would, and with none: the pose version alone.
    std::map<bool, std::vector<std::string>> placed;
    std::map<bool, int> kept;
    for (const bool keepWays : {true, false}) {
        Scene s(keepWays);
        s.scene.engine.Step();
        for (const Step& step : steps) {
            step.change(s);
            s.scene.engine.Step();
            placed[keepWays].push_back(step.name + "\n" + s.Placed(kept[keepWays]));
        }
    }
    ASSERT_EQ(placed[true].size(), placed[false].size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(placed[true][i], placed[false][i]);
    }
    // The script holds what it is for: colliders placed from their kept ways, and none without.
    EXPECT_GT(kept[true], 40);
    EXPECT_EQ(kept[false], 0);
}

}  // namespace
}  // namespace engine::physics::test
