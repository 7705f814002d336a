/*
 * Checks that a Ref follows an object's identity: it tests false once the object is destroyed, yet
 * still equals its earlier copies. Event subscriptions tied to an owner depend on the same
 * lifetime, so they are tested here too. Body serves both halves, as a component, as the
 * implementation of an interface and as a counter of hits.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MissingReferenceException.h"

namespace engine {
namespace {

struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Health() const = 0;
};

class Body : public Behaviour, public IDamageable {
    ENGINE_COMPONENT(Body)
public:
    int Health() const override { return 7; }
    void Hit(int amount) { hits += amount; }
    int hits = 0;
};

TEST(Ref, ReadsNullOnceItsObjectIsDestroyedAndThrowsWhenUsed) {
    Engine engine;
    Ref<Body> body = GameObject::Create("body")->AddComponent<Body>();
    const Ref<Body> copy = body;
    Ref<Behaviour> base = body;
    EXPECT_TRUE(body);
    EXPECT_EQ(copy, body);
    EXPECT_EQ(base.As<Body>(), body);

    // The Ref to the GameObject is built while body can still be followed; after this line,
    // following it throws.
    Object::DestroyImmediate(Ref<GameObject>(&body->gameObject()));
    EXPECT_FALSE(body);
    EXPECT_TRUE(body == nullptr);
    EXPECT_EQ(copy, body) << "identity survives the object";
    try {
        body->Hit(1);
        FAIL() << "a dead Ref must throw";
    } catch (const MissingReferenceException& e) {
        EXPECT_EQ(e.typeName(), "Body");
    }
    EXPECT_TRUE(Ref<Body>() == nullptr);
}

TEST(Ref, WorksForInterfacesAndHashesByIdentity) {
    Engine engine;
    Ref<GameObject> object = GameObject::Create("body");
    object->AddComponent<Body>();
    Ref<IDamageable> damageable = object->GetComponent<IDamageable>();
    ASSERT_TRUE(damageable);
    EXPECT_EQ(damageable->Health(), 7);
    // The interface and Transform are unrelated types, so the conversion must come back empty
    // instead of giving a wrong pointer.
    EXPECT_FALSE(damageable.As<Transform>());

    std::unordered_set<Ref<GameObject>> set{object, object};
    EXPECT_EQ(set.size(), 1u);
}

TEST(Ref, ASlotReusedByANewObjectDoesNotReviveAnOldRef) {
    Engine engine;
    Ref<GameObject> first = GameObject::Create("first");
    Object::DestroyImmediate(first);
    // Created straight after the destruction, so that it can take the place the first object had.
    Ref<GameObject> second = GameObject::Create("second");
    EXPECT_FALSE(first);
    EXPECT_NE(first, second);
}

TEST(Event, SubscriptionsAreRemovableAndDeadOwnersAreSkipped) {
    Engine engine;
    Ref<Body> a = GameObject::Create("a")->AddComponent<Body>();
    Ref<Body> b = GameObject::Create("b")->AddComponent<Body>();
    Event<void(int)> hit;
    hit.Add(a, &Body::Hit);
    hit.Add(b, &Body::Hit);
    int lambdaCalls = 0;
    // A lambda has no owner and method to be found by, so the token is what removes it.
    const uint64_t token = hit.Add([&](int) { ++lambdaCalls; });

    hit.Invoke(2);
    EXPECT_EQ(a->hits, 2);
    EXPECT_EQ(b->hits, 2);
    EXPECT_EQ(lambdaCalls, 1);

    hit.Remove(a, &Body::Hit);
    hit.Remove(token);
    Object::DestroyImmediate(Ref<GameObject>(&b->gameObject()));
    // Only b's subscription is left and its owner is gone: the raise calls nobody and drops the
    // entry.
    hit.Invoke(5);
    EXPECT_EQ(a->hits, 2);
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_TRUE(hit.empty()) << "the dead owner's subscription is dropped";

    Event<void(int)> copied = hit;
    EXPECT_TRUE(copied.empty());
}

TEST(Event, HandlersMayUnsubscribeWhileItIsRaised) {
    Event<void()> event;
    int calls = 0;
    uint64_t second = 0;
    event.Add([&] {
        ++calls;
        // Captured by reference, so the handler sees the token that is assigned after it was
        // added. The first raise still runs both handlers (2 calls), the second just this one (3).
        event.Remove(second);
    });
    second = event.Add([&] { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 2) << "the raise works on a snapshot";
    event.Invoke();
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace engine
