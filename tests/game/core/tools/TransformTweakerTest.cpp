/*
 * Checks two scene tools on one fixture: copying transform values from one hierarchy to another,
 * and putting copies of a prefab under holders. The fixture builds two chains with equal child
 * names but different values, so a copied value is told from an untouched one by a single
 * coordinate. Refusals are read from a memory log, whose warning count adds up over a test.
 */
#include "game/core/tools/TransformTweaker.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "game/core/tools/PrefabsSetuper.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

Ref<Transform> Node(const char* name, const Ref<Transform>& parent, const Vector3& local) {
    const Ref<GameObject> object = GameObject::Create(name, parent);
    object->transform().SetLocalPosition(local);
    return Ref<Transform>(object->transform());
}

// Two chains root/a/b/c: the target's placed, the changeable one at the origin.
class TransformTweakerTest : public ::testing::Test {
protected:
    // The console is silenced and the sink added before anything is built, so warnings from the
    // tools land in the log that the tests count.
    TransformTweakerTest() {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(log);
        target = Node("Target", nullptr, {10.0f, 0.0f, 0.0f});
        target->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        changeable = Node("Changeable", nullptr, Vector3::zero());
        Ref<Transform> t = target;
        Ref<Transform> c = changeable;
        // Each pass hangs the next node under the last, with 1 as local y on the target's side and
        // 0 on the other.
        for (const char* name : {"a", "b", "c"}) {
            t = Node(name, t, {0.0f, 1.0f, 0.0f});
            c = Node(name, c, Vector3::zero());
        }
        // A child without a partner under the target: the recursive copy has to pass it by without
        // a warning.
        Node("unmatched", changeable, Vector3::zero());
        tweaker = GameObject::Create("Tweaker")->AddComponent<Game::Tools::TransformTweaker>();
        tweaker->TargetTransform = target;
        tweaker->ChangeableTransform = changeable;
    }
    ~TransformTweakerTest() override { engine::Log::RemoveSink(log); }

    float LocalY(const char* path) const { return changeable->Find(path)->localPosition().y; }

    // Members are built in this order, so the engine and the log are there before the constructor
    // body creates objects, and the references go before the engine does.
    engine::Engine engine;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    Ref<Transform> target;
    Ref<Transform> changeable;
    Ref<Game::Tools::TransformTweaker> tweaker;
};

TEST_F(TransformTweakerTest, CopiesTheChosenValuesDownToItsDepthAndWarnsWhenItCannot) {
    tweaker->Tweak();
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u) << "nothing chosen to copy";

    tweaker->copyPosition = true;
    tweaker->copyLocalValue = true;
    tweaker->recursive = true;
    // With depth 1 the children of the root and of a are visited: a and a/b take the target's y of
    // 1, while a/b/c keeps its 0.
    tweaker->howDeep = 1;
    tweaker->Tweak();
    EXPECT_FLOAT_EQ(changeable->position().x, 10.0f);
    EXPECT_FLOAT_EQ(LocalY("a"), 1.0f);
    EXPECT_FLOAT_EQ(LocalY("a/b"), 1.0f);
    EXPECT_FLOAT_EQ(LocalY("a/b/c"), 0.0f) << "at most howDeep + 1 levels have their children visited";
    EXPECT_EQ(Quaternion::Angle(changeable->rotation(), Quaternion::identity()), 0.0f);

    tweaker->copyPosition = false;
    tweaker->copyRotation = true;
    tweaker->copyLocalValue = false;
    tweaker->recursive = false;
    tweaker->Tweak();
    EXPECT_LT(Quaternion::Angle(changeable->rotation(), target->rotation()), 1e-3f);

    tweaker->TargetTransform = nullptr;
    tweaker->Tweak();
    // One warning from the first call and one from this: the two copies in between added none.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2u) << "no target";
}

// The same two hierarchies serve as holders.
using PrefabsSetuperTest = TransformTweakerTest;

TEST_F(PrefabsSetuperTest, PutsACopyUnderEachHolderAndTakesTheBatchAway) {
    const auto setuper = GameObject::Create("Setuper")->AddComponent<Game::Tools::PrefabsSetuper>();
    setuper->Prefab = GameObject::Create("Lamp");
    setuper->Holders = {target->Find("a"), changeable};
    setuper->SetMeUp();
    ASSERT_EQ(setuper->lastCreated.size(), 2u);
    EXPECT_EQ(&setuper->lastCreated[0]->transform().parent()->gameObject(), &target->Find("a")->gameObject());
    EXPECT_LT(
        Vector3::Distance(setuper->lastCreated[0]->transform().position(), target->Find("a")->position()),
        1e-4f);
    const Ref<GameObject> first = setuper->lastCreated[0];
    setuper->DeleteLastCreated();
    EXPECT_TRUE(setuper->lastCreated.empty());
    // No step runs after the deletion, so the copy has to be gone as soon as the call returns.
    EXPECT_FALSE(first);
}

}  // namespace
