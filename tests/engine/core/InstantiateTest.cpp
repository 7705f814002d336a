/*
 * Builds a small template tree whose components hold references in many forms, copies it with
 * Instantiate, and checks where each reference in the copy points. References to objects inside
 * the tree must lead to their counterparts in the copy, while those to an object outside must stay
 * as they were. The fixture registers the builder, Templates::Get yields the built tree, and the
 * copy is what awakes and may be changed. The remaining tests cover inactive templates and copies
 * placed under a parent.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace engine {
namespace {

// Puts a reference one level down, inside a plain record, where only copying the component's
// members reaches it.
struct Waypoint {
    Ref<Transform> point;
    float wait = 0.0f;
};

// Held through a shared pointer, so copying the component copies the pointer and not the settings.
struct SharedSettings {
    int value = 3;
};

// Holds a reference in a base class, so that the copy is also checked for members that Links
// itself does not declare.
class LinkBase : public Behaviour {
public:
    Ref<GameObject> baseLink;
};

class Links : public LinkBase {
    ENGINE_COMPONENT(Links)
public:
    Ref<Transform> member;
    std::vector<Ref<Transform>> list;
    Waypoint record;
    std::map<int, Ref<GameObject>> byNumber;
    Ref<GameObject> outside;
    std::shared_ptr<SharedSettings> shared;
    Event<void()> changed;
    int awakeCount = 0;
    bool childSeenInAwake = false;
    void Awake() override {
        ++awakeCount;
        // True only if the levels below the root are already in place when Awake runs on the root.
        childSeenInAwake = transform().Find("child/grandchild") != nullptr;
    }
};

// Copies its references by assignment and by converting copy in a copy constructor of its own.
class Relinks : public Behaviour {
    ENGINE_COMPONENT(Relinks)
public:
    Relinks() = default;
    // The template builder sets links but never asBehaviour or asComponent. Whatever these two
    // hold in a copy must therefore have come through the conversions here, the first by
    // construction and the second by assignment.
    Relinks(const Relinks& other) : Behaviour(other), asBehaviour(other.links) {
        child = other.child;
        asComponent = other.links;
        outside = other.outside;
    }
    Ref<Links> links;
    Ref<Transform> child;
    Ref<Transform> outside;
    Ref<Behaviour> asBehaviour;
    Ref<Component> asComponent;
};

class Instantiate : public testing::Test {
protected:
    Instantiate() {
        outsider = GameObject::Create("outsider");
        // The builder reads outsider through this, so outsider is created first and the template
        // must be asked for while the fixture is alive.
        Templates::Register("Robot", [this] {
            Ref<GameObject> root = GameObject::Create("Robot");
            Ref<GameObject> child = GameObject::Create("child", MakeRef(root->transform()));
            Ref<GameObject> grandchild = GameObject::Create("grandchild", MakeRef(child->transform()));
            Ref<Links> links = root->AddComponent<Links>();
            links->member = MakeRef(child->transform());
            // The second entry points back at the root, so the list covers a reference upwards as
            // well as one to a descendant.
            links->list = {MakeRef(grandchild->transform()), MakeRef(root->transform())};
            links->record.point = MakeRef(grandchild->transform());
            links->byNumber[1] = child;
            links->baseLink = grandchild;
            links->outside = outsider;
            links->shared = std::make_shared<SharedSettings>();
            // An empty handler is enough: it makes the template's event non-empty, so an empty
            // event in the copy shows that the subscription was left behind.
            links->changed.Add([] {});
            Ref<Relinks> relinks = child->AddComponent<Relinks>();
            relinks->links = links;
            relinks->child = MakeRef(child->transform());
            relinks->outside = MakeRef(outsider->transform());
            return root;
        });
    }
    Engine engine;
    Ref<GameObject> outsider;
};

TEST_F(Instantiate, RefsIntoTheTreeFollowTheCopyAndOthersStay) {
    const Ref<GameObject> original = Templates::Get("Robot");
    const Ref<GameObject> copy = Object::Instantiate(original, Vector3(1, 2, 3), Quaternion::identity());
    Ref<Links> links = copy->GetComponent<Links>();
    ASSERT_TRUE(links);
    const Ref<Transform> child = copy->transform().Find("child");
    const Ref<Transform> grandchild = copy->transform().Find("child/grandchild");

    EXPECT_EQ(links->member, child);
    ASSERT_EQ(links->list.size(), 2u);
    EXPECT_EQ(links->list[0], grandchild);
    EXPECT_EQ(links->list[1], MakeRef(copy->transform()));
    EXPECT_EQ(links->record.point, grandchild) << "nested records";
    // Indexing adds a null entry when the key is missing, so a lost entry fails the comparison
    // instead of stopping the test.
    EXPECT_EQ(links->byNumber[1], Ref<GameObject>(&child->gameObject())) << "containers";
    EXPECT_EQ(links->baseLink, Ref<GameObject>(&grandchild->gameObject())) << "base classes";
    EXPECT_EQ(links->outside, outsider) << "references out of the tree stay";
    // Compares the pointers, not the values: equal settings held in a second object would fail.
    EXPECT_EQ(links->shared, original->GetComponent<Links>()->shared) << "shared data stays shared";
    EXPECT_TRUE(links->changed.empty()) << "subscriptions are not copied";

    EXPECT_EQ(copy->name(), "Robot(Clone)");
    EXPECT_EQ(child->name(), "child");
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
    // The template's count of 0 is copied and then raised once by the copy's own Awake. A template
    // that had awoken would make this 2.
    EXPECT_EQ(links->awakeCount, 1);
    EXPECT_TRUE(links->childSeenInAwake) << "Awake sees the whole copy";
    EXPECT_EQ(original->GetComponent<Links>()->awakeCount, 0) << "templates never awake";
}

TEST_F(Instantiate, RefsAssignedOrConvertedToABaseFollowTheCopyToo) {
    const Ref<GameObject> copy = Object::Instantiate(Templates::Get("Robot"));
    const Ref<Links> links = copy->GetComponent<Links>();
    const Ref<Relinks> relinks = copy->GetComponentInChildren<Relinks>();
    ASSERT_TRUE(relinks);
    EXPECT_EQ(relinks->child, copy->transform().Find("child")) << "assignment";
    EXPECT_EQ(relinks->asBehaviour, links) << "converting copy";
    EXPECT_EQ(relinks->asComponent, links) << "converting assignment";
    EXPECT_EQ(relinks->outside, MakeRef(outsider->transform())) << "references out of the tree stay";
}

TEST_F(Instantiate, ChangingACopyLeavesItsTemplateAlone) {
    const Ref<GameObject> original = Templates::Get("Robot");
    const Ref<GameObject> copy = Object::Instantiate(original);
    // Changes one plain value and one object's active state, so that both component data and the
    // tree are checked for being separate from the template.
    copy->GetComponent<Links>()->record.wait = 9.0f;
    copy->transform().Find("child")->gameObject().SetActive(false);
    EXPECT_EQ(original->GetComponent<Links>()->record.wait, 0.0f);
    EXPECT_TRUE(original->transform().Find("child")->gameObject().activeSelf());
    EXPECT_EQ(Templates::Get("Robot"), original) << "a template is built once";
    // The copy's grandchild now sits under an inactive child, so the search may well find nothing.
    // What matters is that it never hands out the template's own object.
    EXPECT_FALSE(GameObject::Find("grandchild") == Ref<GameObject>(&original->transform().Find("child/grandchild")->gameObject()));
}

TEST_F(Instantiate, AnInactiveTemplateGivesAnInactiveCopyThatAwakesWhenActivated) {
    Templates::Register("Sleeper", [] {
        Ref<GameObject> root = GameObject::Create("Sleeper");
        // Made inactive before the component is added, so the copy starts from a root that is
        // already inactive.
        root->SetActive(false);
        root->AddComponent<Links>();
        return root;
    });
    const Ref<GameObject> copy = Object::Instantiate(Templates::Get("Sleeper"));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Links>()->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Links>()->awakeCount, 1);
}

// The template's root was never moved, so its local position is the origin. Under a parent at (10,
// 0, 0) that gives the world position (10, 0, 0); keeping the world pose instead would leave the
// copy at the origin.
TEST_F(Instantiate, CopiesGoUnderTheirParentKeepingTheLocalPose) {
    Ref<GameObject> parent = GameObject::Create("parent");
    parent->transform().SetPosition(Vector3(10, 0, 0));
    const Ref<GameObject> copy = Object::Instantiate(Templates::Get("Robot"), MakeRef(parent->transform()));
    EXPECT_EQ(copy->transform().parent(), MakeRef(parent->transform()));
    EXPECT_EQ(copy->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(parent->transform().GetChild(0).gameObject().name(), "Robot(Clone)");
}

}  // namespace
}  // namespace engine
