/*
 * Records the engine's life-cycle calls as text in a global list and compares that list with the
 * expected order or count. Recorder writes down each callback with its label, and small helper
 * behaviours change, throw or destroy things in the middle of a pass. Most tests follow one
 * pattern: create objects, step the engine once so that they have started, clear the list, make a
 * change, step again and read what was called. One long test keeps its own model of which
 * behaviours are in effect and checks the passes against it frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/LoggedExceptions.h"

namespace engine {
namespace {

// Global, so that the record of OnDisable and OnDestroy outlives the behaviour that made it.
// Entries have the form "Update a", in the order of the calls.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    explicit Recorder(std::string label = "?") : label(std::move(label)) {}
    std::string label;
    void Awake() override { g_calls.push_back("Awake " + label); }
    void OnEnable() override { g_calls.push_back("OnEnable " + label); }
    void Start() override { g_calls.push_back("Start " + label); }
    void Update() override { g_calls.push_back("Update " + label); }
    void FixedUpdate() override { g_calls.push_back("FixedUpdate " + label); }
    void LateUpdate() override { g_calls.push_back("LateUpdate " + label); }
    void OnDisable() override { g_calls.push_back("OnDisable " + label); }
    void OnDestroy() override { g_calls.push_back("OnDestroy " + label); }
    void OnApplicationQuit() override { g_calls.push_back("OnApplicationQuit " + label); }
};

// Implements one pass only, so the other passes learn to leave it out.
class LateOnly : public Behaviour {
    ENGINE_COMPONENT(LateOnly)
public:
    // The text has no label, so the tests can count these calls but not tell one instance from
    // another.
    void LateUpdate() override { g_calls.push_back("LateUpdate late-only"); }
};

class Idle : public Behaviour {
    ENGINE_COMPONENT(Idle)
};

// Runs `action` in its first Update.
class Meddler : public Behaviour {
    ENGINE_COMPONENT(Meddler)
public:
    std::function<void()> action;
    void Update() override {
        if (action) {
            // The exchange empties the member before the call, so the action runs once even if it
            // throws. The callable itself is held by a temporary until the call ends, independent
            // of the member.
            std::exchange(action, nullptr)();
        }
    }
};

class Thrower : public Behaviour {
    ENGINE_COMPONENT(Thrower)
public:
    void Update() override { throw std::runtime_error("broken update"); }
};

// Destroys its own object at once inside a call and then fails: the log must not read the freed component.
class SelfDestroyer : public Behaviour {
    ENGINE_COMPONENT(SelfDestroyer)
public:
    void Update() override {
        // From here on the component is gone, so the throw below must not touch any member.
        Object::DestroyImmediate(Ref<GameObject>(&gameObject()));
        throw std::runtime_error("failed after destroying itself");
    }
};

class LifeCycle : public testing::Test {
protected:
    // The list is global and keeps what the test before wrote, so it is emptied before anything is
    // created.
    LifeCycle() {
        g_calls.clear();
        Log::SetConsoleEnabled(false);
        Log::AddSink(log);
    }
    // Uses one label for both the object's name and the recorder, so a name in a search and a
    // label in the list mean the same object.
    Ref<Recorder> Make(const std::string& label, const Ref<Transform>& parent = nullptr) {
        Ref<GameObject> object = GameObject::Create(label, parent);
        return object->AddComponent<Recorder>(label);
    }
    size_t Count(const std::string& call) const { return std::count(g_calls.begin(), g_calls.end(), call); }

    Engine engine;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

// Gives the first match only, so clear the list before comparing calls of a later frame. A call
// that was never recorded gives -1, which counts as earlier than any recorded one.
int IndexOf(const std::string& call) {
    const auto it = std::find(g_calls.begin(), g_calls.end(), call);
    return it == g_calls.end() ? -1 : static_cast<int>(it - g_calls.begin());
}

TEST_F(LifeCycle, SceneLoadAwakesEverythingBeforeListenersAndListenersBeforeStart) {
    SceneManager::RegisterScene("Level", [](Scene&) {
        for (const char* label : {"a", "b"}) {
            Ref<GameObject> object = GameObject::Create(label);
            // Setting the label after AddComponent works only because Awake waits until the whole
            // scene is built. Outside a scene load AddComponent awakes at once and would record
            // "?".
            object->AddComponent<Recorder>()->label = label;
        }
    });
    SceneManager::sceneLoaded().Add([](Scene& scene, LoadSceneMode) { g_calls.push_back("loaded " + scene.name()); });
    SceneManager::LoadScene("Level");
    engine.Step();
    engine.Step();

    const std::vector<std::string> expected = {"Awake a",  "OnEnable a", "Awake b",  "OnEnable b",
                                               "loaded Level", "Start a", "Start b"};
    // Guards the range below, which takes the first seven entries. Later calls of the same steps
    // may follow them and are not compared.
    ASSERT_GE(g_calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(g_calls.begin(), g_calls.begin() + 7), expected);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
}

TEST_F(LifeCycle, ExecutionOrderOrdersAwakeOfASceneLoadAndEveryPass) {
    class Early : public Recorder {
        ENGINE_COMPONENT(Early)
    public:
        using Recorder::Recorder;
    };
    // The lower number goes first. The scene creates "late" before "early", so creation order
    // alone would give the opposite result.
    SetExecutionOrder<Early>(-10);
    SceneManager::RegisterScene("Level", [](Scene&) {
        GameObject::Create("late")->AddComponent<Recorder>()->label = "late";
        GameObject::Create("early")->AddComponent<Early>()->label = "early";
    });
    SceneManager::LoadScene("Level");
    engine.Step();
    // Searching backwards from position 0 gives 0 for a string that starts with the prefix and
    // npos otherwise. As a condition, 0 is false, so the Awake entries are the ones that stay.
    g_calls.erase(std::remove_if(g_calls.begin(), g_calls.end(), [](const std::string& c) { return c.rfind("Awake", 0); }),
                  g_calls.end());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake early", "Awake late"}));
    g_calls.clear();
    engine.Step();
    EXPECT_LT(IndexOf("Update early"), IndexOf("Update late"));
}

TEST_F(LifeCycle, AddComponentAwakesAndEnablesBeforeReturningAndStartsBeforeTheFirstUpdate) {
    Make("x");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake x", "OnEnable x"}));
    // The frame must be long enough for at least one fixed step. Without one, FixedUpdate would
    // have index -1 and the first comparison would fail.
    engine.Step(0.02f);
    EXPECT_LT(IndexOf("Start x"), IndexOf("FixedUpdate x"));
    EXPECT_LT(IndexOf("FixedUpdate x"), IndexOf("Update x"));
    EXPECT_LT(IndexOf("Update x"), IndexOf("LateUpdate x"));
}

TEST_F(LifeCycle, ParentActivityReachesDescendantsAndDisabledBehavioursGetNoUpdates) {
    Ref<Recorder> parent = Make("parent");
    Ref<Recorder> child = Make("child", MakeRef(parent->transform()));
    engine.Step();
    // Clears the calls made at creation, so the counts of one below belong to the parent's change
    // and not to the child's first OnEnable.
    g_calls.clear();

    // The child's own flag stays on while its state in the hierarchy goes off; that is why
    // switching the parent back on is enough to enable it again.
    parent->gameObject().SetActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_EQ(Count("OnDisable child"), 1u);
    engine.Step();
    EXPECT_EQ(Count("Update child"), 0u);

    parent->gameObject().SetActive(true);
    EXPECT_EQ(Count("OnEnable child"), 1u);
    child->SetEnabled(false);
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(Count("Update child"), 0u);
    EXPECT_EQ(Count("Update parent"), 1u);
    EXPECT_FALSE(child->isActiveAndEnabled());
}

TEST_F(LifeCycle, ObjectsInactiveAtCreationAwakeWhenFirstActivated) {
    Ref<GameObject> object = GameObject::Create("sleeper");
    object->SetActive(false);
    // Adding a component to an inactive object records nothing, not even Awake; both calls come
    // later, inside SetActive.
    Ref<Recorder> recorder = object->AddComponent<Recorder>("sleeper");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(recorder->isAwake());
    object->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake sleeper", "OnEnable sleeper"}));
}

TEST_F(LifeCycle, DestroyIsDeferredToTheEndOfTheFrameAndRunsOnDisableThenOnDestroy) {
    Ref<Recorder> recorder = Make("doomed");
    engine.Step();
    // Asked for between two frames, so the object lives through the whole next frame and gets one
    // more Update before it goes.
    Object::Destroy(Ref<GameObject>(&recorder->gameObject()));
    EXPECT_TRUE(recorder);
    g_calls.clear();
    engine.Step();
    EXPECT_FALSE(recorder);
    EXPECT_EQ(Count("OnDisable doomed"), 1u);
    EXPECT_EQ(Count("OnDestroy doomed"), 1u);
    EXPECT_LT(IndexOf("OnDisable doomed"), IndexOf("OnDestroy doomed"));
    EXPECT_EQ(Count("Update doomed"), 1u);
}

TEST_F(LifeCycle, AnExceptionInOneUpdateLeavesTheOthersRunning) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    // Created before the good one, so in each frame the exception comes first and would cost the
    // good one its Update if it ended the pass.
    GameObject::Create("bad")->AddComponent<Thrower>();
    Make("good");
    engine.Step();
    engine.Step();
    EXPECT_EQ(Count("Update good"), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "broken update"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Thrower on 'bad'"));
}

TEST_F(LifeCycle, AnExceptionAfterDestroyImmediateIsLoggedAndEndsOnlyThatCall) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    const Ref<SelfDestroyer> destroyer = GameObject::Create("self-destroying")->AddComponent<SelfDestroyer>();
    Make("good");
    engine.Step();
    EXPECT_FALSE(destroyer);
    // The message names the type but no object, unlike "Thrower on 'bad'" in the test above,
    // because the object no longer exists when the exception is logged.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Exception in Update of a destroyed SelfDestroyer"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "failed after destroying itself"));
    engine.Step();
    EXPECT_EQ(Count("Update good"), 2u);
}

// Matches at the start only, so "Update" does not pick up "LateUpdate" or "FixedUpdate".
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(g_calls.begin(), g_calls.end(), std::back_inserter(found),
                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return found;
}

TEST_F(LifeCycle, WhatChangesEarlierInAPassReachesTheBehavioursLaterInIt) {
    // Created first, so its Update comes before those of the objects it is going to change.
    const Ref<Meddler> meddler = GameObject::Create("meddler")->AddComponent<Meddler>();
    const Ref<Recorder> destroyed = Make("destroyed");
    const Ref<Recorder> disabled = Make("disabled");
    Make("kept");
    engine.Step();
    // Set after a first step, so the others have already started and only the change can keep them
    // from being updated. It captures locals by reference, which holds because the step that runs
    // it is inside this test.
    meddler->action = [&] {
        Object::DestroyImmediate(Ref<GameObject>(&destroyed->gameObject()));
        disabled->SetEnabled(false);
        Make("joined");
    };
    g_calls.clear();
    engine.Step();

    EXPECT_EQ(CallsStartingWith("Update"), (std::vector<std::string>{"Update kept"}));
    // Enabled during the pass: no call of this frame reaches it before its Start, next frame.
    EXPECT_EQ(Count("LateUpdate joined"), 0u);
    g_calls.clear();
    engine.Step();
    EXPECT_LT(IndexOf("Start joined"), IndexOf("FixedUpdate joined"));
    EXPECT_EQ(CallsStartingWith("Update"), (std::vector<std::string>{"Update kept", "Update joined"}));
}

TEST_F(LifeCycle, PassesKeepExecutionOrderAsBehavioursComeAndGo) {
    class Early : public Recorder {
        ENGINE_COMPONENT(Early)
    public:
        using Recorder::Recorder;
    };
    SetExecutionOrder<Early>(-10);
    Make("a");
    GameObject::Create("idle")->AddComponent<Idle>();
    GameObject::Create("late-only")->AddComponent<LateOnly>();
    const Ref<Recorder> b = Make("b");
    Make("c");
    engine.Step();
    // The step between disabling and enabling lets a full frame pass without b, so its return is a
    // real rejoining and not a change undone before any pass noticed.
    b->SetEnabled(false);
    engine.Step();
    // Joining later, each goes back to its place in the order, not to the end.
    b->SetEnabled(true);
    GameObject::Create("early")->AddComponent<Early>("early");
    engine.Step();
    g_calls.clear();
    engine.Step();
    engine.Step();

    // Early is created last yet comes first through its order of -10, and b returns between a and
    // c. Two frames are compared, so an order that holds only in the first would be caught.
    const std::vector<std::string> frame = {"Update early", "Update a", "Update b", "Update c"};
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(CallsStartingWith("Update"), twice);
    EXPECT_EQ(Count("LateUpdate late-only"), 2u);
    // Within one execution order the different types mix by creation: the late-only one was made
    // after a and before b.
    EXPECT_LT(IndexOf("LateUpdate a"), IndexOf("LateUpdate late-only"));
    EXPECT_LT(IndexOf("LateUpdate late-only"), IndexOf("LateUpdate b"));
}

// Behaviours found not to implement a pass may stay on its list for a while; they come and go in
// numbers below and above what makes a sweep worth it, and the others keep their calls and order.
TEST_F(LifeCycle, BehavioursWithoutAPassNeitherDelayNorReorderTheOthers) {
    std::vector<Ref<GameObject>> idle;
    std::vector<std::string> frame;
    for (int batch = 0; batch < 4; ++batch) {
        for (int i = 0; i < 30; ++i) {
            // All of these share one name and are reached by their index in the list, not by a
            // search.
            idle.push_back(GameObject::Create("late-only"));
            idle.back()->AddComponent<LateOnly>();
        }
        const std::string label = "r" + std::to_string(batch);
        Make(label);
        frame.push_back("Update " + label);
        engine.Step();
        // Some of those waiting for a sweep go away before it.
        Object::DestroyImmediate(idle[idle.size() - 3]);
        // Both indexes fall within the batch just added. With 30 objects they are 27 and 23, so no
        // object is destroyed twice.
        Object::Destroy(idle[idle.size() - 7]);
    }
    g_calls.clear();
    engine.Step();
    engine.Step();
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    // Four batches of 30 make 120, and two are destroyed in each, which leaves 112 with a late
    // pass in both frames, or 224 calls. The object destroyed after the last step of the loop adds
    // one more, making 225.
    EXPECT_EQ(CallsStartingWith("Update"), twice);
    // The last one destroyed at the end of a frame still has that frame's late pass.
    EXPECT_EQ(Count("LateUpdate late-only"), 2u * (120u - 8u) + 1u);
}

// Behaviours of two execution orders, some with one pass only, come and go in every way, a few at a time
// and many at once; each pass calls exactly those in effect that implement it, once each, in execution
// order, however the lists were swept.
TEST_F(LifeCycle, EveryWayOfLeavingKeepsThePassesExact) {
    class First : public Recorder {
        ENGINE_COMPONENT(First)
    public:
        using Recorder::Recorder;
    };
    class UpdateOnly : public Behaviour {
        ENGINE_COMPONENT(UpdateOnly)
    public:
        explicit UpdateOnly(std::string label = "?") : label(std::move(label)) {}
        std::string label;
        void Update() override { g_calls.push_back("Update " + label); }
    };
    SetExecutionOrder<First>(-5);
    // The test's own model of a behaviour, kept apart from the engine's state so that the two can
    // be compared. The entry stays after its object is gone, which keeps labels unique and indexes
    // steady.
    struct Known {
        std::string label;
        bool first;
        bool updateOnly;
        Ref<Behaviour> behaviour;
        // Dying means destruction was asked for but the frame has not ended, so the behaviour
        // still gets its calls. Gone means the reference must not be followed any more.
        enum class State { InEffect, Disabled, Inactive, Dying, Gone } state = State::InEffect;
    };
    std::vector<Known> known;
    uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic that wraps give the same sequence on every run, so a
    // failure can be repeated. The lowest bits of such a sequence repeat after a few steps, so
    // they are shifted out before the remainder is taken. The limit must not be zero.
    const auto next = [&](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const std::string label = "b" + std::to_string(known.size());
            // Of the four equally wide choices, 0 gives First, 1 gives UpdateOnly and both 2 and 3
            // give Recorder, so about half are plain recorders.
            const uint32_t kind = next(4);
            const Ref<GameObject> object = GameObject::Create(label);
            Ref<Behaviour> behaviour;
            if (kind == 0) {
                behaviour = object->AddComponent<First>(label);
            } else if (kind == 1) {
                behaviour = object->AddComponent<UpdateOnly>(label);
            } else {
                behaviour = object->AddComponent<Recorder>(label);
            }
            known.push_back({label, kind == 0, kind == 1, behaviour});
        }
    };
    // Builds the calls a pass should make: first those of the lower execution order, then the
    // rest, each group in creation order. If b0 is a Recorder, b1 a First and b2 an UpdateOnly,
    // all in effect, Update gives b1, b0, b2 and LateUpdate gives b1, b0.
    const auto expected = [&](const std::string& pass) {
        std::vector<std::string> frame;
        for (bool first : {true, false}) {
            for (const Known& k : known) {
                const bool called = k.state == Known::State::InEffect || k.state == Known::State::Dying;
                if (k.first == first && called && (pass == "Update" || !k.updateOnly)) {
                    frame.push_back(pass + " " + k.label);
                }
            }
        }
        return frame;
    };
    add(40);
    engine.Step();
    for (int frame = 0; frame < 40; ++frame) {
        // Every fifth frame a crowd leaves at once, more than are worth finding one by one.
        const int changes = frame % 5 == 4 ? 80 : 6;
        for (int c = 0; c < changes; ++c) {
            // The reference stays valid because the list grows only after this loop. The same
            // entry may be drawn more than once, so one behaviour can go through several changes
            // before the next step.
            Known& k = known[next(static_cast<uint32_t>(known.size()))];
            switch (k.state) {
                case Known::State::InEffect:
                    switch (next(4)) {
                        case 0:
                            k.behaviour->SetEnabled(false);
                            k.state = Known::State::Disabled;
                            break;
                        case 1:
                            k.behaviour->gameObject().SetActive(false);
                            k.state = Known::State::Inactive;
                            break;
                        case 2:
                            // Goes at once, so the model marks it Gone and the coming frame
                            // expects nothing from it.
                            Object::DestroyImmediate(Ref<GameObject>(&k.behaviour->gameObject()));
                            k.state = Known::State::Gone;
                            break;
                        default:
                            // Goes only at the end of the coming frame, so the model keeps it
                            // among those called until then.
                            Object::Destroy(Ref<GameObject>(&k.behaviour->gameObject()));
                            k.state = Known::State::Dying;
                            break;
                    }
                    break;
                case Known::State::Disabled:
                    k.behaviour->SetEnabled(true);
                    k.state = Known::State::InEffect;
                    // Some leave again before any pass has seen them back.
                    if (next(2) == 0) {
                        // Leaves the behaviour disabled after two changes with no step between
                        // them, so a pass must neither call it nor keep a trace of the short
                        // return.
                        k.behaviour->SetEnabled(false);
                        k.state = Known::State::Disabled;
                    }
                    break;
                case Known::State::Inactive:
                    k.behaviour->gameObject().SetActive(true);
                    k.state = Known::State::InEffect;
                    break;
                // Dying and Gone entries are left alone: the first is already on its way out and
                // the second has no object to act on.
                default:
                    break;
            }
        }
        // Added before the step, so the newcomers start in this frame and are expected in both of
        // its passes. They come after the changes, so none of them is altered before its first
        // frame.
        add(3);
        g_calls.clear();
        // Both lists are worked out before the step, while those about to be destroyed still count
        // as called.
        const std::vector<std::string> updates = expected("Update");
        const std::vector<std::string> lates = expected("LateUpdate");
        engine.Step();
        ASSERT_EQ(CallsStartingWith("Update"), updates) << "frame " << frame;
        ASSERT_EQ(CallsStartingWith("LateUpdate"), lates) << "frame " << frame;
        // The step has carried out the deferred destruction. Without this update the next frame
        // would still expect calls from objects that no longer exist.
        for (Known& k : known) {
            if (k.state == Known::State::Dying) {
                k.state = Known::State::Gone;
            }
        }
    }
}

// Quitting (or pausing) from inside a pass reaches every behaviour in effect, the one enabled just
// before included, and leaves the pass walking on as it was: each of the others is updated once.
TEST_F(LifeCycle, QuittingInsideAPassLeavesTheRestOfThePassAsItWas) {
    const Ref<Meddler> meddler = GameObject::Create("meddler")->AddComponent<Meddler>();
    const Ref<Recorder> disabled = Make("disabled");
    const Ref<Recorder> alsoDisabled = Make("also-disabled");
    Make("x");
    Make("y");
    engine.Step();
    // The two disabled here come right after the meddler in the pass and the new one joins at its
    // end, so the list changes on both sides of the behaviours still to be updated when Quit is
    // called.
    meddler->action = [&] {
        disabled->SetEnabled(false);
        alsoDisabled->SetEnabled(false);
        Make("joined");
        Application::Quit();
    };
    g_calls.clear();
    engine.Step();

    // The newcomer gets no Update in this frame, since it has not started, yet it is told about
    // quitting because it is already enabled. The two disabled ones get neither call.
    EXPECT_EQ(CallsStartingWith("Update"), (std::vector<std::string>{"Update x", "Update y"}));
    EXPECT_EQ(CallsStartingWith("OnApplicationQuit"),
              (std::vector<std::string>{"OnApplicationQuit x", "OnApplicationQuit y", "OnApplicationQuit joined"}));
}

TEST_F(LifeCycle, ComponentsAreFoundByTypeInChildrenAndParents) {
    Ref<Recorder> root = Make("root");
    Ref<Recorder> hidden = Make("hidden", MakeRef(root->transform()));
    hidden->gameObject().SetActive(false);
    Ref<Recorder> leaf = Make("leaf", MakeRef(root->transform()));

    // The search begins at the object itself, so the leaf finds its own recorder and not the
    // root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leaf);
    // Without the flag the inactive object is left out, which gives root and leaf. With it there
    // are three, in hierarchy order, so the hidden one stands between them.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true)[1], hidden);
    EXPECT_EQ(Object::FindObjectsOfType<Behaviour>().size(), 2u);
    EXPECT_EQ(GameObject::Find("root/leaf"), Ref<GameObject>(&leaf->gameObject()));
    // The global search passes over inactive objects, while the search from a parent's transform
    // still reaches them.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_TRUE(root->transform().Find("hidden"));
}

}  // namespace
}  // namespace engine
