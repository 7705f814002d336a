/*
 * Exercises the object pools from checkout to return against a running engine. Take resolves a
 * registered template to its prefab and asks the manager for an instance; the manager keeps vacant
 * instances under a holder named after the template's object, creates one on the spot when a pool
 * is empty, and refills while the engine runs. Crate counters reveal which instance came back and
 * how often it was set up or torn down, while Listener and the memory log show callbacks and
 * messages. The maximum applies to each pool, whereas TotalItemsCount sums over the pools.
 */
#include "game/core/pool/PoolManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pool/IInitable.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Game::GlobalComponent::IInitable;
using Game::GlobalComponent::PoolEventProcessor;
using Manager = Game::GlobalComponent::PoolManager;

// Counts its set-ups and tear-downs; numbered in the order its instances were created.
class Crate : public engine::Behaviour, public IInitable {
    ENGINE_COMPONENT(Crate)

public:
    // Awake does not run again when an instance is reused, so the serial identifies it across
    // returns and later checkouts.
    void Awake() override { serial = ++created; }
    void Init() override { ++inits; }
    void DeInit() override { ++deInits; }

    static inline int created = 0;
    int serial = 0;
    int inits = 0;
    int deInits = 0;
};

// A kind derived from another initable kind.
class LockedCrate : public Crate {
    ENGINE_COMPONENT(LockedCrate)
};

// Records which of its callbacks ran, in order.
class Listener : public engine::Behaviour {
    ENGINE_COMPONENT(Listener)

public:
    void A(const Ref<GameObject>&) { calls += "A"; }
    void B(const Ref<GameObject>&) { calls += "B"; }
    // Throws without adding to calls, so its run shows only in the log.
    void Fail(const Ref<GameObject>&) { throw std::runtime_error("callback failed"); }
    std::string calls;
};

// The fixture takes the name of the class under test, which is why that class is reached through
// the Manager alias.
class PoolManager : public testing::Test {
protected:
    PoolManager() {
        // The counter is static and outlives a test; the reset makes serials start at 1 again for
        // each one.
        Crate::created = 0;
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(log);
        engine::Templates::Register("Crate", [] {
            Ref<GameObject> root = GameObject::Create("Crate");
            root->AddComponent<Crate>();
            return root;
        });
        // Two parts of the same kind, one on the root and one on a child, so a set-up that goes by
        // kind reaches both.
        engine::Templates::Register("TwinCrate", [] {
            Ref<GameObject> root = GameObject::Create("TwinCrate");
            root->AddComponent<Crate>();
            GameObject::Create("lid", Ref<engine::Transform>(root->transform()))->AddComponent<Crate>();
            return root;
        });
        engine::Templates::Register("Barrel", [] { return GameObject::Create("Barrel"); });
        // The child's kind derives from the root's, so a search for Crate finds both parts and a
        // search for LockedCrate only the child.
        engine::Templates::Register("LockedCrate", [] {
            Ref<GameObject> root = GameObject::Create("LockedCrate");
            root->AddComponent<Crate>();
            GameObject::Create("lock", Ref<engine::Transform>(root->transform()))->AddComponent<LockedCrate>();
            return root;
        });
        manager = GameObject::Create("Pools")->AddComponent<Manager>();
        listener = GameObject::Create("Listener")->AddComponent<Listener>();
    }
    // The log is shared by the whole process, so a sink left in place would go on collecting in
    // later tests.
    ~PoolManager() override { engine::Log::RemoveSink(log); }

    // Throws std::runtime_error once the pool is at its maximum, as GetFromPool does.
    Ref<GameObject> Take(std::string_view name = "Crate") {
        return manager->GetFromPool(engine::Templates::Get(name));
    }
    static int Serial(const Ref<GameObject>& object) { return object->GetComponent<Crate>()->serial; }

    // Declared before the references below, so the engine is built before them and outlives them.
    engine::Engine engine;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    Ref<Manager> manager;
    Ref<Listener> listener;
};

TEST_F(PoolManager, APoolStartsWithTwoHandsOutTheNewestAndRefillsOnePerTick) {
    const Ref<GameObject> first = Take();
    EXPECT_EQ(manager->TotalItemsCount, 2);
    // Both starting instances exist before the checkout. Serial 2 was made last and leaves first,
    // then serial 1.
    EXPECT_EQ(Serial(first), 2);
    EXPECT_EQ(first->name(), "Crate(Clone)");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr);
    const Ref<GameObject> second = Take();
    EXPECT_EQ(Serial(second), 1);
    manager->InitPoolingPrefab(engine::Templates::Get("Crate"), 5);
    // On a pool that already exists the request alone creates nothing; growth waits for the engine
    // to run.
    EXPECT_EQ(manager->TotalItemsCount, 2);

    // The first physics step serves the request at once, then one instance per 0.6 s.
    const int expected[] = {3, 4, 5, 5};
    // The waits end at 0.05, 0.75, 1.35 and 3.35 s. With creations near 0, 0.6 and 1.2 s the
    // totals are 3, 4 and 5, and the long last wait shows that growth stops there.
    const float waits[] = {0.05f, 0.7f, 0.6f, 2.0f};
    for (int i = 0; i < 4; ++i) {
        engine.RunFor(waits[i]);
        EXPECT_EQ(manager->TotalItemsCount, expected[i]) << "after wait " << i;
    }
    EXPECT_EQ(manager->ItemInUseCount, 2);
}

// No engine step runs here, so the third instance cannot come from a refill: serial 3 is created
// inside the take.
TEST_F(PoolManager, AnEmptyPoolCreatesTheInstanceAtOnce) {
    Take();
    Take();
    const Ref<GameObject> third = Take();
    EXPECT_EQ(Serial(third), 3);
    EXPECT_EQ(manager->TotalItemsCount, 3);
    EXPECT_EQ(manager->ItemInUseCount, 3);
}

TEST_F(PoolManager, ReturnedInstancesWaitUnderTheirHolderAndAreReusedFirst) {
    const Ref<GameObject> a = Take();
    const Ref<GameObject> b = Take();
    EXPECT_TRUE(manager->ReturnToPool(a));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent()->gameObject().name(), "Crate_Pool");
    EXPECT_EQ(a->transform().position(), engine::Vector3::zero());
    EXPECT_EQ(manager->ItemInUseCount, 1);
    // PrefabOf answers for instances that are out, so a vacant one gives null although it still
    // belongs to a pool.
    EXPECT_EQ(manager->PrefabOf(a), nullptr);
    EXPECT_EQ(manager->PrefabOf(b), engine::Templates::Get("Crate"));

    // Returning again, or returning something that never was out, changes nothing.
    EXPECT_TRUE(manager->ReturnToPool(a));
    EXPECT_FALSE(manager->ReturnToPool(GameObject::Create("Stranger")));
    EXPECT_FALSE(manager->ReturnToPool(Ref<GameObject>()));
    EXPECT_EQ(manager->ItemInUseCount, 1);

    const Ref<GameObject> again = manager->GetFromPool(
        engine::Templates::Get("Crate"), engine::Vector3(1, 2, 3), engine::Quaternion::identity());
    // With b still out and no refill run, a is the one vacant instance; the placement passed in
    // replaces the zero position it had under the holder.
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->transform().position(), engine::Vector3(1, 2, 3));
}

TEST_F(PoolManager, EveryInitablePartIsSetUpOncePerListedKind) {
    const Ref<GameObject> twin = Take("TwinCrate");
    const std::vector<Ref<Crate>> parts = twin->GetComponentsInChildren<Crate>();
    ASSERT_EQ(parts.size(), 2u);
    // Two Crate parts make two entries in the list, and each entry sets up both parts: 2 calls per
    // part now, and 2 + 2 = 4 after the second take.
    for (const Ref<Crate>& part : parts)
        EXPECT_EQ(part->inits, 2);
    // The return is given a component instead of the object, and still takes back the whole
    // instance, child included.
    manager->ReturnToPool(parts.front());
    for (const Ref<Crate>& part : parts)
        EXPECT_EQ(part->deInits, 2);
    EXPECT_EQ(manager->GetFromPool(engine::Templates::Get("TwinCrate")), twin);
    for (const Ref<Crate>& part : parts)
        EXPECT_EQ(part->inits, 4);
}

TEST_F(PoolManager, APartIsSetUpOnceForEveryListedKindItIsOf) {
    // The kinds listed are Crate and LockedCrate; the locked part is a Crate too.
    const Ref<GameObject> crate = Take("LockedCrate");
    const Ref<Crate> plain = crate->GetComponent<Crate>();
    const Ref<LockedCrate> locked = crate->GetComponentInChildren<LockedCrate>();
    // The Crate entry reaches both parts and the LockedCrate entry only the child, giving 1 call
    // for the root and 1 + 1 = 2 for the child.
    EXPECT_EQ(plain->inits, 1);
    EXPECT_EQ(locked->inits, 2);
    manager->ReturnToPool(crate);
    EXPECT_EQ(plain->deInits, 1);
    EXPECT_EQ(locked->deInits, 2);
}

TEST_F(PoolManager, AUIElementKeepsItsOwnPlacementWhereOtherObjectsKeepTheirWorldPlacement) {
    engine::Templates::Register("Badge", [] {
        return Ref<GameObject>(engine::ui::RectTransform::Create("Badge")->gameObject());
    });
    // Under a scaled manager a kept world placement shows in the local scale.
    manager->transform().SetLocalScale(engine::Vector3(2.0f, 2.0f, 2.0f));
    manager->InitPoolingPrefab(engine::Templates::Get("Badge"), 1);
    manager->InitPoolingPrefab(engine::Templates::Get("Barrel"), 1);
    // Reads the holder's first child, so the pool must have a vacant instance when this is called.
    const auto vacantScale = [this](const std::string& holder) {
        return manager->transform().Find(holder)->GetChild(0).localScale();
    };
    // The badge keeps its local scale of 1 and simply grows with the manager. The barrel keeps
    // world scale 1, which under a parent scale of 2 needs a local 1 / 2 = 0.5.
    EXPECT_EQ(vacantScale("Badge_Pool"), engine::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(vacantScale("Barrel_Pool"), engine::Vector3(0.5f, 0.5f, 0.5f));

    const Ref<GameObject> badge = Take("Badge");
    EXPECT_EQ(badge->transform().parent(), nullptr);
    EXPECT_EQ(badge->transform().localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    manager->ReturnToPool(badge);
    EXPECT_EQ(vacantScale("Badge_Pool"), engine::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Take("Barrel")->transform().localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(PoolManager, ReturnsBringTheInUseCountDownSoAPoolServesAnyNumberOfCycles) {
    // More cycles than the pool's maximum: a count that only rose would refuse the 101st take.
    for (int i = 0; i < 250; ++i) {
        const Ref<GameObject> crate = Take();
        ASSERT_TRUE(manager->ReturnToPool(crate)) << "cycle " << i;
    }
    EXPECT_EQ(manager->ItemInUseCount, 0);
    // One of the two starting instances goes out and comes back in each cycle, so the pool never
    // runs empty and nothing is created.
    EXPECT_EQ(manager->TotalItemsCount, 2);
    for (int i = 0; i < 100; ++i)
        Take();
    EXPECT_EQ(manager->ItemInUseCount, 100);
}

TEST_F(PoolManager, TheRefillStopsWhereVacantAndInUseInstancesReachTheMaximum) {
    std::vector<Ref<GameObject>> taken;
    for (int i = 0; i < 99; ++i)
        taken.push_back(Take());
    // Every take that emptied the pool queued a request for 3 more; only one instance fits under the cap.
    engine.RunFor(10.0f);
    // The 99 checkouts used the two starting instances and 97 made on demand, which leaves room
    // for 100 - 99 = 1.
    EXPECT_EQ(manager->TotalItemsCount, 100);

    for (const Ref<GameObject>& crate : taken)
        manager->ReturnToPool(crate);
    for (int i = 0; i < 100; ++i)
        Take();
    // The last take emptied the pool again, yet running on must not lift the total above the
    // maximum.
    engine.RunFor(10.0f);
    EXPECT_EQ(manager->TotalItemsCount, 100);
    EXPECT_THROW(Take(), std::runtime_error);
}

TEST_F(PoolManager, BeforeReturnCallbacksRunNewestFirstForOneReturn) {
    const Ref<GameObject> crate = Take();
    using Event = PoolEventProcessor::PoolEvent;
    EXPECT_TRUE(manager->AddBeforeReturnEvent(crate, Event::Bind(listener, &Listener::A)));
    EXPECT_TRUE(manager->AddBeforeReturnEvent(crate, Event::Bind(listener, &Listener::Fail)));
    EXPECT_TRUE(manager->AddBeforeReturnEvent(crate, Event::Bind(listener, &Listener::B)));
    // A is already bound. The repeat is accepted but keeps its old place, so newest first means B,
    // Fail, A and the text is BA. The exception from Fail is logged and stops neither A nor the
    // return.
    EXPECT_TRUE(manager->AddBeforeReturnEvent(crate, Event::Bind(listener, &Listener::A)));
    manager->ReturnToPool(crate);
    EXPECT_EQ(listener->calls, "BA");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "callback failed\n"));
    EXPECT_FALSE(crate->activeSelf());

    // A vacant instance accepts no callbacks, and those of the finished checkout are gone, so the
    // next return adds nothing to BA.
    EXPECT_FALSE(manager->AddBeforeReturnEvent(crate, Event::Bind(listener, &Listener::A)));
    manager->ReturnToPool(Take());
    EXPECT_EQ(listener->calls, "BA");
}

TEST_F(PoolManager, ACallbackThatReturnsTheObjectItselfReturnsItOnce) {
    const Ref<GameObject> crate = Take();
    const Ref<Manager> pools = manager;
    // The callback calls ReturnToPool again while the outer return is still under way; the inner
    // call must not tear the crate down or store it a second time.
    manager->AddBeforeReturnEvent(
        crate, PoolEventProcessor::PoolEvent::Lambda(
                   [pools](const Ref<GameObject>& object) { pools->ReturnToPool(object); }));
    EXPECT_TRUE(manager->ReturnToPool(crate));
    EXPECT_EQ(manager->ItemInUseCount, 0);
    EXPECT_EQ(crate->GetComponent<Crate>()->deInits, 1);
    EXPECT_EQ(Take(), crate);
    // A crate stored twice would be handed out again here.
    EXPECT_NE(Take(), crate);
}

TEST_F(PoolManager, ADelayedReturnWaitsGameTimeAndSparesALaterCheckout) {
    const Ref<GameObject> crate = Take();
    EXPECT_TRUE(manager->ReturnToPoolWithDelay(crate, 1.0f));
    engine.RunFor(0.5f);
    engine::Time::SetTimeScale(0.0f);
    // At time scale 0 the delay stands still with 0.5 s elapsed. The later 0.6 s bring it to 1.1
    // s, past the requested 1 s.
    engine.RunFor(2.0f);
    EXPECT_TRUE(crate->activeSelf());
    engine::Time::SetTimeScale(1.0f);
    engine.RunFor(0.6f);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_FALSE(manager->ReturnToPoolWithDelay(crate, 1.0f));

    // Returned and taken again before the delay ends: the old request does not end the new checkout.
    const Ref<GameObject> again = Take();
    ASSERT_EQ(again, crate);
    manager->ReturnToPoolWithDelay(again, 0.5f);
    manager->ReturnToPool(again);
    ASSERT_EQ(Take(), crate);
    engine.RunFor(1.0f);
    EXPECT_TRUE(crate->activeSelf());
}

TEST_F(PoolManager, AFullPoolRefusesTheTakeAndNeverBlocksOtherPools) {
    for (int i = 0; i < 100; ++i)
        Take();
    EXPECT_EQ(manager->TotalItemsCount, 100);
    try {
        Take();
        FAIL() << "a 101st take must fail";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Pool named Crate is at its maximum object count 100");
    }
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                              "PoolManager: pool, named Crate exceed maximum object count 100"));

    Take("Barrel");
    Take("Barrel");
    // The second take empties the barrel pool and queues 3 more; at one per 0.6 s, 3 s are enough
    // for them although the crate pool is full.
    engine.RunFor(3.0f);
    EXPECT_EQ(manager->TotalItemsCount, 100 + 2 + 3);
}

TEST_F(PoolManager, ATryAtTheLimitAnswersNothingAndTheLimitIsSaidOncePerTimeItIsReached) {
    std::vector<Ref<GameObject>> taken;
    const Ref<GameObject> crate = engine::Templates::Get("Crate");
    // Ends on the empty reference that TryGetFromPool gives at the limit, where GetFromPool would
    // throw.
    while (const Ref<GameObject> one = manager->TryGetFromPool(crate))
        taken.push_back(one);
    EXPECT_EQ(taken.size(), 100u);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(manager->TryGetFromPool(crate));
    // Lets the engine run against the full pool, which must not repeat the warning either.
    engine.RunFor(5.0f);
    const auto said = [&] {
        size_t count = 0;
        for (const auto& entry : log->entries)
            count += entry.message.find("named Crate exceed maximum") != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_EQ(said(), 1u);

    // Near the limit it stays said; once half the pool is back, reaching it again is said again.
    manager->ReturnToPool(taken.back());
    taken.pop_back();
    taken.push_back(manager->TryGetFromPool(crate));
    EXPECT_FALSE(manager->TryGetFromPool(crate));
    EXPECT_EQ(said(), 1u);
    // Fifty returns bring the pool from 100 in use down to 50, which lets the next arrival at the
    // limit be reported again.
    for (size_t i = 0; i < 50; ++i)
        manager->ReturnToPool(taken[i]);
    for (size_t i = 0; i < 50; ++i)
        taken[i] = manager->TryGetFromPool(crate);
    EXPECT_FALSE(manager->TryGetFromPool(crate));
    EXPECT_EQ(said(), 2u);
}

TEST_F(PoolManager, ErrorsNameWhatIsWrong) {
    EXPECT_THROW(
        manager->GetFromPoolNotInitable("Nothing", engine::Vector3::zero(), engine::Quaternion::identity()),
        std::runtime_error);
    const Ref<GameObject> copy = Take();
    try {
        // A checked-out instance is not a template, so it is refused as a prefab even though it
        // came from one.
        manager->GetFromPool(copy);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Prefab based objects are only allowed");
    }
    EXPECT_EQ(&Manager::Instance(), &*manager);
    GameObject::Create("More pools")->AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &*manager);
    // The second manager neither displaced the first nor takes over after it: once the first is
    // destroyed and a step has run, Instance throws.
    engine::Object::Destroy(Ref<GameObject>(manager->gameObject()));
    engine.Step();
    try {
        Manager::Instance();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "PoolManager is not initialized");
    }
}

TEST_F(PoolManager, TemplatesOfOneNameShareAPool) {
    engine::Templates::Register("OtherCrate", [] { return GameObject::Create("Crate"); });
    Take();
    // Pools go by the name of the prefab object, and this template's object is also called Crate.
    // The take therefore receives an instance of the earlier template, recognisable by its Crate
    // part.
    const Ref<GameObject> other = Take("OtherCrate");
    EXPECT_NE(other->GetComponent<Crate>(), nullptr);
    EXPECT_EQ(manager->TotalItemsCount, 2);
}

}  // namespace
