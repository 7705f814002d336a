/*
 * Checks how an object passes a named message to its behaviours and how tagged objects are looked
 * up. Listeners register an operation by name and write their label to a global list when it is
 * called, so a test can compare who was reached and in what order. The fixture empties that list
 * and attaches a log sink in memory, through which the tests read reported errors.
 */
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/LoggedExceptions.h"

namespace {

using engine::Behaviour;
using engine::LogLevel;
using engine::MakeRef;
using engine::Object;
using engine::Ref;

// Global, so that it outlives the components that write to it; the fixture empties it, or one test
// would see the calls of another.
std::vector<std::string> g_heard;

class Listener : public Behaviour {
    ENGINE_COMPONENT(Listener)
public:
    // The name given here is what SendMessage looks for. The defaults let the component be made
    // without arguments.
    explicit Listener(std::string label = "?", bool fails = false) : label(std::move(label)), fails(fails) {
        RegisterOperation("Ping", &Listener::Ping);
    }
    std::string label;
    bool fails = false;
    void Ping() {
        // Recorded before the throw, so a failing listener still shows up as reached.
        g_heard.push_back(label);
        if (fails) {
            throw std::runtime_error("ping failed");
        }
    }
};

class Deaf : public Behaviour {
    ENGINE_COMPONENT(Deaf)
};

// Named after the class under test, which the tests therefore reach as engine::GameObject.
class GameObject : public testing::Test {
protected:
    GameObject() {
        g_heard.clear();
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(log);
    }
    engine::Engine engine;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

TEST_F(GameObject, SendMessageReachesEveryBehaviourOfTheObjectThatOffersTheOperation) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    const Ref<engine::GameObject> object = engine::GameObject::Create("object");
    object->AddComponent<Listener>("first", true);
    object->AddComponent<Deaf>();
    object->AddComponent<Listener>("second");
    engine::GameObject::Create("child", MakeRef(object->transform()))->AddComponent<Listener>("child");

    object->SendMessage("Ping");
    EXPECT_EQ(g_heard, (std::vector<std::string>{"first", "second"})) << "a failing receiver stops no other";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "ping failed"));

    // No behaviour here registers Pong, so this takes the path where nobody receives the message.
    object->SendMessage("Pong");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "SendMessage Pong to 'object' has no receiver."));
}

TEST_F(GameObject, TagLookupsFindActiveObjectsInHierarchyOrder) {
    const Ref<engine::GameObject> first = engine::GameObject::Create("first");
    const Ref<engine::GameObject> hidden = engine::GameObject::Create("hidden");
    const Ref<engine::GameObject> nested = engine::GameObject::Create("nested", MakeRef(first->transform()));
    const Ref<engine::GameObject> untagged = engine::GameObject::Create("untagged");
    for (const Ref<engine::GameObject>& object : {first, hidden, nested}) {
        object->SetTag("Enemy");
    }
    // Hidden after it was tagged, so only its inactivity can keep it out of the results below.
    hidden->SetActive(false);

    EXPECT_TRUE(first->CompareTag("Enemy"));
    EXPECT_FALSE(untagged->CompareTag("Enemy"));
    EXPECT_EQ(engine::GameObject::FindWithTag("Enemy"), first);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Enemy"),
              (std::vector<Ref<engine::GameObject>>{first, nested}));
    EXPECT_FALSE(engine::GameObject::FindWithTag("Player"));
    EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Player").empty());

    // The hidden object still exists and still has its tag, but being inactive it is not found, so
    // the list is empty once the other two are gone.
    Object::DestroyImmediate(first);
    EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Enemy").empty())
        << "the nested one went with its parent";
}

}  // namespace
