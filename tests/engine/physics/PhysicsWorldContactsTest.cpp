// Contact reports reach only the behaviours that handle their message, and a pair whose listeners handle
// nothing of it is passed over early; these hold that every behaviour still hears exactly what it would
// hear if every behaviour handled every message, with the same data, in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/LoggedExceptions.h"

namespace engine::physics::test {
namespace {

enum Message : unsigned {
    kCollisionEnter = 1u << 0,
    kCollisionStay = 1u << 1,
    kCollisionExit = 1u << 2,
    kTriggerEnter = 1u << 3,
    kTriggerStay = 1u << 4,
    kTriggerExit = 1u << 5,
    kEverything = 63u,
};

struct Entry {
    int frame = 0;
    // The behaviour that heard it: its object and its kind.
    std::string listener;
    std::string other;
    unsigned message = 0;
    // Everything a collision tells, bit for bit.
    std::string data;

    bool operator==(const Entry&) const = default;
};

using Log = std::vector<Entry>;

std::string Bits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%a ", static_cast<double>(value));
    return text;
}

std::string Bits(const Vector3& v) {
    return Bits(v.x) + Bits(v.y) + Bits(v.z);
}

std::string NameOf(const Ref<Collider>& collider) {
    return collider ? collider->gameObject().name() : "-";
}

std::string Written(const Collision& c) {
    std::string text = NameOf(c.collider) + " body " + (c.rigidbody ? c.rigidbody->gameObject().name() : "-") +
                       " object " + c.gameObject->name() + " transform " + c.transform->gameObject().name() +
                       " velocity " + Bits(c.relativeVelocity) + "impulse " + Bits(c.impulse) + "points " +
                       std::to_string(c.contactCount());
    for (const ContactPoint& p : c.contacts) {
        text += " | " + Bits(p.point) + Bits(p.normal) + Bits(p.separation) + NameOf(p.thisCollider) + " " +
                NameOf(p.otherCollider);
    }
    return text;
}

// The handlers write into the log; each kind of listener overrides only the handlers of its messages.
class Listener : public Behaviour {
    ENGINE_COMPONENT(Listener)
public:
    std::shared_ptr<Log> log;

protected:
    void Add(std::string_view kind, unsigned message, const std::string& other, std::string data = {}) {
        log->push_back({Time::frameCount(), gameObject().name() + "/" + std::string(kind), other, message,
                        std::move(data)});
    }
    void Add(std::string_view kind, unsigned message, const Collision& c) {
        Add(kind, message, c.gameObject->name(), Written(c));
    }
    void Add(std::string_view kind, unsigned message, const Collider& other) {
        Add(kind, message, other.gameObject().name());
    }
};

// Handles every message: the plain path, where no side is passed over and no stay waits.
class Everything final : public Listener {
    ENGINE_COMPONENT(Everything)
public:
    void OnCollisionEnter(const Collision& c) override { Add("all", kCollisionEnter, c); }
    void OnCollisionStay(const Collision& c) override { Add("all", kCollisionStay, c); }
    void OnCollisionExit(const Collision& c) override { Add("all", kCollisionExit, c); }
    void OnTriggerEnter(Collider& other) override { Add("all", kTriggerEnter, other); }
    void OnTriggerStay(Collider& other) override { Add("all", kTriggerStay, other); }
    void OnTriggerExit(Collider& other) override { Add("all", kTriggerExit, other); }
};

class Stays final : public Listener {
    ENGINE_COMPONENT(Stays)
public:
    static constexpr unsigned kHandles = kCollisionStay | kTriggerStay;
    void OnCollisionStay(const Collision& c) override { Add("stays", kCollisionStay, c); }
    void OnTriggerStay(Collider& other) override { Add("stays", kTriggerStay, other); }
};

class Edges final : public Listener {
    ENGINE_COMPONENT(Edges)
public:
    static constexpr unsigned kHandles = kCollisionEnter | kCollisionExit | kTriggerEnter | kTriggerExit;
    void OnCollisionEnter(const Collision& c) override { Add("edges", kCollisionEnter, c); }
    void OnCollisionExit(const Collision& c) override { Add("edges", kCollisionExit, c); }
    void OnTriggerEnter(Collider& other) override { Add("edges", kTriggerEnter, other); }
    void OnTriggerExit(Collider& other) override { Add("edges", kTriggerExit, other); }
};

class Triggers final : public Listener {
    ENGINE_COMPONENT(Triggers)
public:
    static constexpr unsigned kHandles = kTriggerEnter | kTriggerStay | kTriggerExit;
    void OnTriggerEnter(Collider& other) override { Add("triggers", kTriggerEnter, other); }
    void OnTriggerStay(Collider& other) override { Add("triggers", kTriggerStay, other); }
    void OnTriggerExit(Collider& other) override { Add("triggers", kTriggerExit, other); }
};

// Handles nothing, yet makes its object's pairs heard.
class Quiet final : public Behaviour {
    ENGINE_COMPONENT(Quiet)
};

// What one object of the scene carries: the kinds of listener, in the order they are added.
struct Kinds {
    bool stays = false;
    bool edges = false;
    bool triggers = false;
    bool quiet = false;
};

// Every object of the field by its number: bodies, their sensors and arms, the slab.
using Plan = std::function<Kinds(int)>;

Kinds Partial(int object) {
    switch (object % 6) {
        case 0:
            return {.stays = true};
        case 1:
            return {.edges = true};
        case 2:
            // Two handlers of a trigger's stay on one object.
            return {.stays = true, .triggers = true};
        case 3:
            return {.quiet = true};
        case 4:
            return {.triggers = true, .quiet = true};
        default:
            return {};
    }
}

// Most objects handle no trigger stay, so that many trigger pairs have nobody to hear their stays, and a
// sensor and its body are often both of them.
Kinds Sparse(int object) {
    switch (object % 6) {
        case 0:
            return {.edges = true};
        case 1:
            return {.quiet = true};
        case 3:
            return {.stays = true};
        case 4:
            return {.edges = true, .quiet = true};
        case 5:
            return {.triggers = true};
        default:
            return {};
    }
}

void Equip(GameObject& object, int number, const Plan& plan, const std::shared_ptr<Log>& log, bool plain) {
    if (plain) {
        object.AddComponent<Everything>()->log = log;
        return;
    }
    const Kinds kinds = plan(number);
    if (kinds.stays) {
        object.AddComponent<Stays>()->log = log;
    }
    if (kinds.edges) {
        object.AddComponent<Edges>()->log = log;
    }
    if (kinds.triggers) {
        object.AddComponent<Triggers>()->log = log;
    }
    if (kinds.quiet) {
        object.AddComponent<Quiet>();
    }
}

// A change to the listeners of the partial run: one kind of listener, on every object whose number has the
// given remainder by six, is added, enabled, disabled or destroyed, before the frame's step or while its
// reports are delivered (from the first report of the frame: a trigger over the whole field, whose pairs are
// the first to come into touch). The plain run only notes where.
struct Change {
    enum class Verb { Add, Enable, Disable, Destroy };
    int frame = 0;
    bool whileDelivering = false;
    Verb verb = Verb::Add;
    const char* kind = "triggers";
    int remainder = 0;
};

struct Options {
    bool plain = false;
    // Moves an empty object between two parents before every step, so the hierarchy changes each time.
    bool churn = false;
    // Adds a behaviour to an object of its own before every step and destroys it after, so components
    // come and go each time, none of them on the field's objects.
    bool componentChurn = false;
    std::vector<Change> changes{};
};

// A change's mark in the log: both runs write it where the change is made.
constexpr unsigned kMark = 0;

template <class T>
void ApplyTo(GameObject& object, Change::Verb verb, const std::shared_ptr<Log>& log) {
    Ref<T> listener = object.GetComponent<T>();
    switch (verb) {
        case Change::Verb::Add:
            if (!listener) {
                object.AddComponent<T>()->log = log;
            }
            break;
        case Change::Verb::Enable:
        case Change::Verb::Disable:
            if (listener) {
                listener->SetEnabled(verb == Change::Verb::Enable);
            }
            break;
        case Change::Verb::Destroy:
            if (listener) {
                Object::DestroyImmediate(Ref<Object>(listener.Get()));
            }
            break;
    }
}

struct Changer {
    std::vector<Change> changes{};
    std::vector<Ref<GameObject>> objects;
    std::shared_ptr<Log> log;
    bool plain = false;

    void Make(int frame, bool whileDelivering) {
        for (size_t c = 0; c < changes.size(); ++c) {
            const Change& change = changes[c];
            if (change.frame != frame || change.whileDelivering != whileDelivering) {
                continue;
            }
            log->push_back({Time::frameCount(), "#" + std::to_string(c), "", kMark, {}});
            for (size_t number = 0; number < objects.size() && !plain; ++number) {
                if (static_cast<int>(number % 6) != change.remainder) {
                    continue;
                }
                GameObject& object = *objects[number];
                const std::string kind = change.kind;
                if (kind == "stays") {
                    ApplyTo<Stays>(object, change.verb, log);
                } else if (kind == "edges") {
                    ApplyTo<Edges>(object, change.verb, log);
                } else {
                    ApplyTo<Triggers>(object, change.verb, log);
                }
            }
        }
    }
};

// Makes the changes of the frame that are made while the reports are delivered.
class ChangeMaker final : public Behaviour {
    ENGINE_COMPONENT(ChangeMaker)
public:
    std::shared_ptr<Changer> changer;
    void OnTriggerStay(Collider&) override {
        if (Time::frameCount() != lastFrame) {
            lastFrame = Time::frameCount();
            changer->Make(lastFrame, true);
        }
    }
    int lastFrame = -1;
};

// Boxes and balls dropped from staggered heights onto the ground through a static trigger slab; every
// third one carries a trigger sphere on a child (triggers on bodies meet one another and the solids),
// every fourth a solid arm on another child (a compound), and a kinematic bar sweeps through them.
Log RunField(const Plan& plan, Options options) {
    PhysicsScene scene;
    auto log = std::make_shared<Log>();
    PhysicsScene::Ground({60, 1, 60});
    int number = 0;
    auto changer = std::make_shared<Changer>();
    changer->changes = options.changes;
    changer->log = log;
    changer->plain = options.plain;
    if (!options.changes.empty()) {
        const Ref<GameObject> field = GameObject::Create("Field");
        const Ref<BoxCollider> box = field->AddComponent<BoxCollider>();
        box->size = {50, 30, 50};
        box->isTrigger = true;
        field->AddComponent<ChangeMaker>()->changer = changer;
    }

    const Ref<GameObject> slab = GameObject::Create("Slab");
    slab->transform().SetPosition({0, 1.5f, 0});
    const Ref<BoxCollider> slabBox = slab->AddComponent<BoxCollider>();
    slabBox->size = {5, 0.5f, 40};
    slabBox->isTrigger = true;
    Equip(*slab, number++, plan, log, options.plain);
    changer->objects.push_back(slab);

    auto bouncy = std::make_shared<PhysicMaterial>("Bouncy");
    bouncy->bounciness = 0.7f;
    bouncy->bounceCombine = PhysicMaterial::Combine::Maximum;
    constexpr int kSide = 6;
    for (int index = 0; index < kSide * kSide; ++index) {
        const int x = index / kSide;
        const int z = index % kSide;
        const Vector3 position{(x - kSide / 2) * 1.3f, 2.0f + static_cast<float>((index * 7) % 11) * 0.8f,
                               (z - kSide / 2) * 1.3f};
        const std::string name = "Body" + std::to_string(index);
        Ref<GameObject> object;
        if (index % 3 == 1) {
            object = GameObject::Create(name);
            object->transform().SetPosition(position);
            object->AddComponent<SphereCollider>()->sharedMaterial = bouncy;
            object->AddComponent<Rigidbody>();
        } else {
            object = Ref<GameObject>(PhysicsScene::Box(name, position, {0.9f, 0.9f, 0.9f})->gameObject());
        }
        Equip(*object, number++, plan, log, options.plain);
        changer->objects.push_back(object);
        if (index % 3 == 0) {
            const Ref<GameObject> sensor = GameObject::Create(name + "Sensor", Ref<Transform>(&object->transform()));
            const Ref<SphereCollider> sphere = sensor->AddComponent<SphereCollider>();
            sphere->radius = 1.2f;
            sphere->isTrigger = true;
            Equip(*sensor, number++, plan, log, options.plain);
            changer->objects.push_back(sensor);
        }
        if (index % 4 == 0) {
            const Ref<GameObject> arm = GameObject::Create(name + "Arm", Ref<Transform>(&object->transform()));
            arm->transform().SetLocalPosition({0.7f, 0, 0});
            arm->AddComponent<BoxCollider>()->size = {0.5f, 0.3f, 0.3f};
            Equip(*arm, number++, plan, log, options.plain);
            changer->objects.push_back(arm);
        }
    }
    const Ref<GameObject> bar = GameObject::Create("Bar");
    bar->transform().SetPosition({-12, 0.8f, 0});
    bar->AddComponent<BoxCollider>()->size = {0.5f, 0.6f, 12};
    const Ref<Rigidbody> barBody = bar->AddComponent<Rigidbody>();
    barBody->isKinematic = true;
    Equip(*bar, number++, plan, log, options.plain);
    changer->objects.push_back(bar);

    const Ref<GameObject> left = GameObject::Create("Left");
    const Ref<GameObject> right = GameObject::Create("Right");
    const Ref<GameObject> wanderer = GameObject::Create("Wanderer", Ref<Transform>(&left->transform()));
    for (int frame = 0; frame < 200; ++frame) {
        if (options.churn) {
            wanderer->transform().SetParent(Ref<Transform>(&(frame % 2 == 0 ? right : left)->transform()));
        }
        Ref<Quiet> passing;
        if (options.componentChurn) {
            passing = wanderer->AddComponent<Quiet>();
        }
        barBody->MovePosition(Vector3{-12.0f + 0.12f * static_cast<float>(frame), 0.8f, 0});
        changer->Make(Time::frameCount() + 1, false);
        scene.engine.Step();
        if (passing) {
            Object::DestroyImmediate(Ref<Object>(passing.Get()));
        }
    }
    return *log;
}

// What the behaviours of the plan hear, from what each object heard in the plain run: on the object, in
// the order of its listeners, each that handles the message.
// With changes, the listeners of each object as they are made.
Log Expected(const Log& plain, const Plan& plan, const std::vector<std::string>& objects,
             const std::vector<Change>& changes = {}) {
    struct Held {
        std::string kind;
        bool enabled = true;
    };
    std::vector<std::vector<Held>> held(objects.size());
    for (size_t number = 0; number < objects.size(); ++number) {
        const Kinds kinds = plan(static_cast<int>(number));
        for (const auto& [has, kind] : {std::pair{kinds.stays, "stays"}, std::pair{kinds.edges, "edges"},
                                        std::pair{kinds.triggers, "triggers"}}) {
            if (has) {
                held[number].push_back({kind});
            }
        }
    }
    auto handles = [](const std::string& kind) {
        return kind == "stays" ? Stays::kHandles : kind == "edges" ? Edges::kHandles : Triggers::kHandles;
    };
    Log expected;
    for (const Entry& entry : plain) {
        if (entry.message == kMark) {
            expected.push_back(entry);
            const Change& change = changes[std::stoul(entry.listener.substr(1))];
            for (size_t number = static_cast<size_t>(change.remainder); number < objects.size(); number += 6) {
                std::vector<Held>& list = held[number];
                auto it = std::find_if(list.begin(), list.end(), [&](const Held& h) { return h.kind == change.kind; });
                if (change.verb == Change::Verb::Add && it == list.end()) {
                    list.push_back({change.kind});
                } else if (change.verb == Change::Verb::Destroy && it != list.end()) {
                    list.erase(it);
                } else if (it != list.end() && change.verb != Change::Verb::Add) {
                    it->enabled = change.verb == Change::Verb::Enable;
                }
            }
            continue;
        }
        const std::string object = entry.listener.substr(0, entry.listener.find('/'));
        size_t number = 0;
        while (objects[number] != object) {
            ++number;
        }
        for (const Held& h : held[number]) {
            if (h.enabled && (handles(h.kind) & entry.message) != 0) {
                Entry heard = entry;
                heard.listener = object + "/" + h.kind;
                expected.push_back(heard);
            }
        }
    }
    return expected;
}

// The objects of the field by number, as RunField equips them.
std::vector<std::string> FieldObjects() {
    std::vector<std::string> objects = {"Slab"};
    for (int index = 0; index < 36; ++index) {
        const std::string name = "Body" + std::to_string(index);
        objects.push_back(name);
        if (index % 3 == 0) {
            objects.push_back(name + "Sensor");
        }
        if (index % 4 == 0) {
            objects.push_back(name + "Arm");
        }
    }
    objects.push_back("Bar");
    return objects;
}

void ExpectSameLog(const Log& expected, const Log& actual) {
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        ASSERT_EQ(expected[i], actual[i]) << "report " << i << ": expected " << expected[i].listener << " / "
                                          << expected[i].other << " " << expected[i].message << " at frame "
                                          << expected[i].frame << ", got " << actual[i].listener << " / "
                                          << actual[i].other << " " << actual[i].message << " at frame "
                                          << actual[i].frame;
    }
    ASSERT_EQ(expected.size(), actual.size());
}

TEST(PhysicsWorld, ListenersOfSomeMessagesHearWhatTheyWouldHearIfEveryoneHandledEverything) {
    const Log plain = RunField(Partial, {.plain = true});
    // The field did what it is for: every kind of message came, trigger pairs among them.
    unsigned seen = 0;
    for (const Entry& entry : plain) {
        seen |= entry.message;
        // A pair that parted tells no points.
        if (entry.message == kCollisionExit) {
            ASSERT_NE(entry.data.find(" points 0"), std::string::npos) << entry.data;
        }
    }
    ASSERT_EQ(seen, kEverything);

    const Log partial = RunField(Partial, {});
    ExpectSameLog(Expected(plain, Partial, FieldObjects()), partial);
}

// Listeners that come, go, wake and sleep, between steps and while a step's reports are delivered, hear what
// they would hear had they been there (or not) all along. A trigger listener that comes in the middle of the
// reports hears the stays after it in that very step, though they were collected with nobody to hear them.
TEST(PhysicsWorld, ListenersThatComeAndGoMidRunHearWhatTheyWouldHearHadTheyBeenThere) {
    using Verb = Change::Verb;
    const std::vector<Change> changes = {
        // Objects with no trigger listener get one while the reports of frame 40 are delivered, then others
        // between steps.
        {.frame = 40, .whileDelivering = true, .verb = Verb::Add, .kind = "triggers", .remainder = 1},
        {.frame = 40, .whileDelivering = true, .verb = Verb::Add, .kind = "triggers", .remainder = 2},
        {.frame = 60, .verb = Verb::Add, .kind = "triggers", .remainder = 0},
        // Listeners disabled and enabled, both ways.
        {.frame = 70, .verb = Verb::Disable, .kind = "stays", .remainder = 3},
        {.frame = 90, .whileDelivering = true, .verb = Verb::Enable, .kind = "stays", .remainder = 3},
        {.frame = 100, .whileDelivering = true, .verb = Verb::Disable, .kind = "triggers", .remainder = 5},
        {.frame = 120, .verb = Verb::Enable, .kind = "triggers", .remainder = 5},
        // Listeners destroyed, and their kind added back later while delivering.
        {.frame = 130, .verb = Verb::Destroy, .kind = "triggers", .remainder = 1},
        {.frame = 140, .whileDelivering = true, .verb = Verb::Destroy, .kind = "triggers", .remainder = 2},
        {.frame = 160, .whileDelivering = true, .verb = Verb::Add, .kind = "triggers", .remainder = 1},
        {.frame = 170, .whileDelivering = true, .verb = Verb::Add, .kind = "stays", .remainder = 4},
    };
    const Log plain = RunField(Sparse, {.plain = true, .changes = changes});
    const Log partial = RunField(Sparse, {.changes = changes});
    // Every change was made, each where the plain run marks it.
    size_t marks = 0;
    for (const Entry& entry : partial) {
        marks += entry.message == kMark ? 1 : 0;
    }
    ASSERT_EQ(marks, changes.size());
    ExpectSameLog(Expected(plain, Sparse, FieldObjects(), changes), partial);
}

// A change of the hierarchy makes every pair look its listeners up again; what they hear is the same.
TEST(PhysicsWorld, PairsHearTheSameWhetherOrNotTheHierarchyChangesEachStep) {
    const Log still = RunField(Partial, {});
    ASSERT_GT(still.size(), 500u);
    ExpectSameLog(still, RunField(Partial, {.churn = true}));
}

// Components that come and go elsewhere make every pair ask its listeners again; what they hear is the same.
TEST(PhysicsWorld, PairsHearTheSameWhetherOrNotComponentsComeAndGoElsewhereEachStep) {
    const Log still = RunField(Sparse, {});
    ASSERT_GT(still.size(), 500u);
    ExpectSameLog(still, RunField(Sparse, {.componentChurn = true}));
}

// A trigger moved from a body nobody listens on to one with a listener is heard from the next step on,
// though no component came or went.
TEST(PhysicsWorld, ATriggerMovedToAnotherBodyIsHeardByThatBodysListeners) {
    PhysicsScene scene;
    const Ref<GameObject> zone = GameObject::Create("Zone");
    const Ref<BoxCollider> zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->size = {4, 4, 4};
    zoneBox->isTrigger = true;
    const Ref<Rigidbody> unheard = PhysicsScene::FloatingBox("Unheard", {8, 0, 0});
    const Ref<Rigidbody> heard = PhysicsScene::FloatingBox("Heard", {-8, 0, 0});
    auto log = std::make_shared<Log>();
    heard->gameObject().AddComponent<Stays>()->log = log;
    const Ref<GameObject> sensor = GameObject::Create("Sensor", Ref<Transform>(&unheard->transform()));
    sensor->transform().SetPosition({0, 0, 0});
    const Ref<SphereCollider> sphere = sensor->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    scene.engine.RunFrames(5);
    ASSERT_TRUE(log->empty());

    sensor->transform().SetParent(Ref<Transform>(&heard->transform()));
    sensor->transform().SetPosition({0, 0, 0});
    scene.engine.RunFrames(3);
    ASSERT_FALSE(log->empty());
    EXPECT_EQ(log->back().listener, "Heard/stays");
    EXPECT_EQ(log->back().other, "Zone");
    EXPECT_GE(log->size(), 2u);
}

// A collider that turns into a trigger while it touches another is heard as a trigger's pair from the next
// step on, though the pair goes on touching; and as a solid pair again once it turns back.
TEST(PhysicsWorld, APairWhoseColliderTurnsIntoATriggerIsHeardAsATriggersPair) {
    PhysicsScene scene;
    const Ref<GameObject> ground = PhysicsScene::Ground();
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 0.6f, 0});
    auto log = std::make_shared<Log>();
    box->gameObject().AddComponent<Everything>()->log = log;
    scene.engine.RunFrames(20);
    auto kinds = [&](int from) {
        unsigned heard = 0;
        for (const Entry& entry : *log) {
            heard |= entry.frame > from && entry.other == "Ground" ? entry.message : 0u;
        }
        return heard;
    };
    ASSERT_EQ(kinds(0), kCollisionEnter | kCollisionStay);

    // The box sinks through the ground while it is a trigger.
    const Ref<BoxCollider> groundBox = ground->GetComponent<BoxCollider>();
    groundBox->isTrigger = true;
    const int turned = Time::frameCount();
    scene.engine.RunFrames(5);
    EXPECT_EQ(kinds(turned + 1) & ~(kTriggerEnter | kTriggerStay), 0u);
    EXPECT_NE(kinds(turned + 1) & kTriggerStay, 0u);

    groundBox->isTrigger = false;
    const int back = Time::frameCount();
    scene.engine.RunFrames(5);
    EXPECT_EQ(kinds(back + 1) & ~(kCollisionEnter | kCollisionStay), 0u);
    EXPECT_NE(kinds(back + 1) & kCollisionStay, 0u);
}

// A solid collider moved from a body nobody listens on to one with a listener, while it rests on the ground,
// is heard by that body's listener from the next step on, though no component came or went.
TEST(PhysicsWorld, ASolidColliderMovedToAnotherBodyIsHeardByThatBodysListeners) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> unheard = PhysicsScene::Box("Unheard", {3, 0.5f, 0});
    const Ref<Rigidbody> heard = PhysicsScene::Box("Heard", {-3, 0.5f, 0});
    auto log = std::make_shared<Log>();
    heard->gameObject().AddComponent<Stays>()->log = log;
    const Ref<GameObject> foot = GameObject::Create("Foot", Ref<Transform>(&unheard->transform()));
    foot->transform().SetLocalPosition({0.8f, -0.3f, 0});
    foot->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    scene.engine.RunFrames(30);
    auto footHeard = [&] {
        return std::count_if(log->begin(), log->end(), [](const Entry& e) {
            return e.data.find("| ") != std::string::npos && e.data.find(" Foot Ground") != std::string::npos;
        });
    };
    ASSERT_EQ(footHeard(), 0);

    foot->transform().SetParent(Ref<Transform>(&heard->transform()));
    foot->transform().SetLocalPosition({0.8f, -0.3f, 0});
    scene.engine.RunFrames(10);
    EXPECT_GT(footHeard(), 3);
}

// Runs a step of its own from its first stay.
class Stepper final : public Listener {
    ENGINE_COMPONENT(Stepper)
public:
    void OnCollisionStay(const Collision& c) override {
        Add("stepper", kCollisionStay, c);
        if (!stepped) {
            stepped = true;
            PhysicsWorld::Get().Simulate(0.02f);
        }
    }
    bool stepped = false;
};

// A step run from a handler renews the contacts that the reports still to be delivered stand for: those
// reports end there, and the inner step's reach every pair with the points of that step.
TEST(PhysicsWorld, AStepRunFromAHandlerEndsTheDeliveriesOfTheStepThatRanIt) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> first = PhysicsScene::Box("First", {0, 0.5f, 0});
    const Ref<Rigidbody> second = PhysicsScene::Box("Second", {3, 0.5f, 0});
    scene.engine.RunFrames(20);
    auto log = std::make_shared<Log>();
    first->gameObject().AddComponent<Stepper>()->log = log;
    second->gameObject().AddComponent<Stays>()->log = log;
    scene.engine.Step();

    std::vector<std::string> heard;
    for (const Entry& entry : *log) {
        heard.push_back(entry.listener);
        EXPECT_EQ(entry.other, "Ground");
        EXPECT_NE(entry.data.find(" points 4"), std::string::npos) << entry.data;
    }
    // The outer step reached the first box, whose handler ran the inner step; the second box's report of
    // the outer step was not delivered after the inner step's.
    EXPECT_EQ(heard, (std::vector<std::string>{"First/stepper", "First/stepper", "Second/stays"}));
}

// Keeps the last stay it heard.
class LastStay final : public Behaviour {
    ENGINE_COMPONENT(LastStay)
public:
    void OnCollisionStay(const Collision& c) override { last = c; ++stays; }
    Collision last;
    int stays = 0;
};

// A box at rest on the ground hears stays whose points face it, whichever of the two came into the world
// first (the pair's colliders are kept in the order of their ids).
TEST(PhysicsWorld, AStayTellsPointsThatFaceTheSideThatHearsIt) {
    for (const bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst);
        PhysicsScene scene;
        Ref<Rigidbody> box;
        if (!groundFirst) {
            box = PhysicsScene::Box("Box", {0, 0.6f, 0});
        }
        PhysicsScene::Ground();
        if (groundFirst) {
            box = PhysicsScene::Box("Box", {0, 0.6f, 0});
        }
        const Ref<LastStay> heard = box->gameObject().AddComponent<LastStay>();
        scene.engine.RunFrames(30);
        ASSERT_GT(heard->stays, 20);
        ASSERT_GE(heard->last.contactCount(), 1);
        for (const ContactPoint& point : heard->last.contacts) {
            EXPECT_GT(point.normal.y, 0.99f);
            EXPECT_EQ(point.thisCollider->gameObject().name(), "Box");
            EXPECT_EQ(point.otherCollider->gameObject().name(), "Ground");
        }
        EXPECT_GT(heard->last.impulse.y, 0.0f);
    }
}

// On its first trigger stay, gives the target object a trigger listener.
class TriggerListenerAdder final : public Behaviour {
    ENGINE_COMPONENT(TriggerListenerAdder)
public:
    Ref<GameObject> target;
    std::shared_ptr<Log> log;
    void OnTriggerStay(Collider&) override {
        if (target && !target->GetComponent<Triggers>()) {
            target->AddComponent<Triggers>()->log = log;
        }
    }
};

// A trigger's stay that nobody handles as the reports are collected, the last of the step, still reaches a
// listener added while they are delivered, in the same step.
TEST(PhysicsWorld, ATriggerListenerAddedWhileTheReportsAreDeliveredHearsTheLastStay) {
    PhysicsScene scene;
    const Ref<GameObject> zone = GameObject::Create("Zone");
    const Ref<BoxCollider> zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->size = {10, 4, 4};
    zoneBox->isTrigger = true;
    // The first pair of the zone is the adder's, the second the quiet one's (pairs that come together are
    // kept in the order of their ids).
    const Ref<Rigidbody> adder = PhysicsScene::FloatingBox("Adder", {-3, 0, 0});
    const Ref<Rigidbody> quiet = PhysicsScene::FloatingBox("Quiet", {3, 0, 0});
    quiet->gameObject().AddComponent<Quiet>();
    auto log = std::make_shared<Log>();
    scene.engine.RunFrames(3);

    const Ref<TriggerListenerAdder> adding = adder->gameObject().AddComponent<TriggerListenerAdder>();
    adding->target = Ref<GameObject>(&quiet->gameObject());
    adding->log = log;
    scene.engine.Step();
    ASSERT_EQ(log->size(), 1u);
    EXPECT_EQ(log->front().listener, "Quiet/triggers");
    EXPECT_EQ(log->front().message, kTriggerStay);
    scene.engine.Step();
    EXPECT_EQ(log->size(), 2u);
}

// Destroys an object as its pair comes into touch.
class Destroyer final : public Behaviour {
    ENGINE_COMPONENT(Destroyer)
public:
    Ref<GameObject> victim;
    int enters = 0;
    void OnCollisionEnter(const Collision&) override {
        ++enters;
        if (victim) {
            Object::DestroyImmediate(Ref<Object>(victim.Get()));
        }
    }
};

// A handler on the first side of a report that destroys either object of the pair ends the report there:
// the other side hears nothing of a collider that is gone, nor with one.
TEST(PhysicsWorld, AHandlerThatDestroysEitherObjectOfThePairEndsItsReport) {
    for (const bool destroySelf : {false, true}) {
        SCOPED_TRACE(destroySelf);
        PhysicsScene scene;
        // The first body made is the first side of the pair.
        const Ref<Rigidbody> first = PhysicsScene::FloatingBox("First", {-3, 0, 0});
        const Ref<Rigidbody> second = PhysicsScene::FloatingBox("Second", {3, 0, 0});
        first->SetVelocity({5, 0, 0});
        second->SetVelocity({-5, 0, 0});
        const Ref<Destroyer> destroyer = first->gameObject().AddComponent<Destroyer>();
        destroyer->victim = Ref<GameObject>(destroySelf ? &first->gameObject() : &second->gameObject());
        auto log = std::make_shared<Log>();
        second->gameObject().AddComponent<Edges>()->log = log;
        scene.engine.RunFrames(60);
        EXPECT_TRUE(log->empty());
        EXPECT_FALSE(destroySelf ? static_cast<bool>(first) : static_cast<bool>(second));
        if (!destroySelf) {
            EXPECT_EQ(destroyer->enters, 1);
        }
    }
}

// Destroys an object from its first stay.
class StayDestroyer final : public Behaviour {
    ENGINE_COMPONENT(StayDestroyer)
public:
    Ref<GameObject> victim;
    void OnCollisionStay(const Collision&) override {
        if (victim) {
            Object::DestroyImmediate(Ref<Object>(victim.Get()));
        }
    }
};

// A handler that destroys an object whose pair reports later in the same step ends that report: the other
// side hears nothing of a collider that is gone.
TEST(PhysicsWorld, AHandlerThatDestroysAnObjectOfALaterPairEndsThatPairsReport) {
    PhysicsScene scene;
    const Ref<GameObject> ground = PhysicsScene::Ground();
    // Both land in the same step: the killer's pair, of the lower key, reports first.
    const Ref<Rigidbody> killer = PhysicsScene::Box("Killer", {-2, 0.6f, 0});
    const Ref<Rigidbody> victim = PhysicsScene::Box("Victim", {2, 0.6f, 0});
    auto log = std::make_shared<Log>();
    ground->AddComponent<Stays>()->log = log;
    scene.engine.RunFrames(20);
    ASSERT_EQ(log->back().other, "Victim");

    killer->gameObject().AddComponent<StayDestroyer>()->victim = Ref<GameObject>(&victim->gameObject());
    log->clear();
    scene.engine.RunFrames(3);
    ASSERT_FALSE(victim);
    ASSERT_EQ(log->size(), 3u);
    for (const Entry& entry : *log) {
        EXPECT_EQ(entry.other, "Killer");
    }
}

// Destroys its own object from its first trigger stay, then throws.
class VanishingThrower final : public Behaviour {
    ENGINE_COMPONENT(VanishingThrower)
public:
    void OnTriggerStay(Collider&) override {
        Object::DestroyImmediate(Ref<Object>(&gameObject()));
        throw std::runtime_error("gone");
    }
};

// A handler that destroys itself and throws is logged by the name of its class, which it no longer has.
TEST(PhysicsWorld, AHandlerThatDestroysItselfAndThrowsIsLoggedByItsClass) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    PhysicsScene scene;
    const auto sink = std::make_shared<MemoryLogSink>();
    engine::Log::AddSink(sink);
    const Ref<GameObject> zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 0, 0});
    body->gameObject().AddComponent<VanishingThrower>();
    scene.engine.RunFrames(3);
    EXPECT_FALSE(body);
    EXPECT_TRUE(sink->Contains("Exception in OnTriggerStay of a destroyed VanishingThrower: gone"));
    engine::Log::RemoveSink(sink);
}

}  // namespace
}  // namespace engine::physics::test
