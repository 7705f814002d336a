#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

TEST(Transform, WorldPoseComposesDownTheHierarchy) {
    Engine engine;
    Ref<GameObject> parent = GameObject::Create("parent");
    Ref<GameObject> child = GameObject::Create("child", MakeRef(parent->transform()));
    parent->transform().SetPosition(Vector3(0, 0, 5));
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale(Vector3(2, 2, 2));
    child->transform().SetLocalPosition(Vector3(0, 0, 1));

    EXPECT_EQ(child->transform().position(), Vector3(2, 0, 5)) << "forward of a parent turned right is +X";
    EXPECT_EQ(child->transform().forward(), Vector3::right());
    EXPECT_EQ(child->transform().lossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(parent->transform().InverseTransformPoint(child->transform().position()), Vector3(0, 0, 1));
    EXPECT_EQ(parent->transform().TransformDirection(Vector3::forward()), Vector3::right());
    EXPECT_EQ(parent->transform().TransformVector(Vector3::forward()), Vector3(2, 0, 0));
}

// A kept pose version tells whether the world pose may have moved since, whoever moved it and
// however many writes came between the reads.
TEST(Transform, ThePoseVersionMovesWithEveryChangeOfTheWorldPose) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("root");
    Ref<GameObject> middle = GameObject::Create("middle", MakeRef(root->transform()));
    Ref<GameObject> leaf = GameObject::Create("leaf", MakeRef(middle->transform()));
    Ref<GameObject> other = GameObject::Create("other");
    Transform& t = leaf->transform();

    uint64_t seen = t.poseVersion();
    t.position();
    t.lossyScale();
    EXPECT_EQ(t.poseVersion(), seen) << "reads change nothing";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"own position", [&] { t.SetLocalPosition({1, 0, 0}); }},
        {"own rotation", [&] { t.SetRotation(Quaternion::Euler(0, 30, 0)); }},
        {"own scale", [&] { t.SetLocalScale({2, 2, 2}); }},
        {"grandparent's position", [&] { root->transform().SetPosition({0, 3, 0}); }},
        // The middle is stale already when the root moves again: the leaf must still count it.
        {"two ancestors in a row",
         [&] {
             middle->transform().SetLocalPosition({0, 1, 0});
             root->transform().SetPosition({0, 4, 0});
         }},
        {"new parent", [&] { t.SetParent(MakeRef(other->transform()), false); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        const uint64_t now = t.poseVersion();
        EXPECT_NE(now, seen) << name;
        seen = now;
    }
    // Under its new parent, the old one no longer moves it.
    const uint64_t kept = t.poseVersion();
    middle->transform().SetLocalPosition({0, 2, 0});
    EXPECT_EQ(t.poseVersion(), kept);
    other->transform().SetPosition({5, 0, 0});
    EXPECT_NE(t.poseVersion(), kept);
}

// The write version counts the transform's own writes, read or not in between, and never an
// ancestor's; a root's world pose reads back each write at once.
TEST(Transform, TheWriteVersionCountsOwnWritesOnly) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("root");
    Ref<GameObject> child = GameObject::Create("child", MakeRef(root->transform()));
    Ref<GameObject> other = GameObject::Create("other");
    Transform& r = root->transform();

    uint64_t seen = r.writeVersion();
    r.SetPosition({1, 2, 3});
    EXPECT_NE(r.writeVersion(), seen);
    seen = r.writeVersion();
    // Stale already, unread: the pose version would stay, the write version moves on.
    r.SetPositionAndRotation({4, 5, 6}, Quaternion::Euler(0, 90, 0));
    EXPECT_NE(r.writeVersion(), seen);
    EXPECT_EQ(r.position(), Vector3(4, 5, 6));
    EXPECT_EQ(r.rotation(), Quaternion::Euler(0, 90, 0).normalized());
    EXPECT_EQ(r.localToWorldMatrix().GetPosition(), r.position());

    Transform& c = child->transform();
    const uint64_t childSeen = c.writeVersion();
    const uint64_t childPose = c.poseVersion();
    r.SetPosition({0, 0, 0});
    EXPECT_EQ(c.writeVersion(), childSeen) << "an ancestor's write";
    EXPECT_NE(c.poseVersion(), childPose);
    c.SetParent(MakeRef(other->transform()));
    EXPECT_NE(c.writeVersion(), childSeen) << "a new parent";
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPoseAndAppendsTheChild) {
    Engine engine;
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    Ref<GameObject> first = GameObject::Create("first", MakeRef(b->transform()));
    b->transform().SetPosition(Vector3(5, 0, 0));
    a->transform().SetPosition(Vector3(1, 1, 1));

    a->transform().SetParent(MakeRef(b->transform()), true);
    EXPECT_EQ(a->transform().position(), Vector3(1, 1, 1));
    EXPECT_EQ(a->transform().localPosition(), Vector3(-4, 1, 1));
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1) << "the moved child becomes the last child";
    EXPECT_EQ(&b->transform().GetChild(0), &first->transform());

    a->transform().SetParent(nullptr, true);
    a->transform().SetParent(MakeRef(b->transform()), false);
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 1, 1));
    EXPECT_EQ(a->transform().position(), Vector3(6, 1, 1));

    EXPECT_THROW(b->transform().SetParent(MakeRef(a->transform())), std::invalid_argument);
}

TEST(Transform, ChildrenByNamePathAndIndex) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("metarig");
    Ref<GameObject> hips = GameObject::Create("hips", MakeRef(root->transform()));
    Ref<GameObject> spine = GameObject::Create("spine", MakeRef(hips->transform()));
    EXPECT_EQ(root->transform().Find("hips/spine"), MakeRef(spine->transform()));
    EXPECT_EQ(root->transform().Find("spine"), nullptr) << "a plain name looks at direct children";
    EXPECT_EQ(GameObject::Find("metarig/hips/spine"), spine);
    EXPECT_EQ(&spine->transform().root(), &root->transform());
    EXPECT_TRUE(spine->transform().IsChildOf(root->transform()));
    spine->transform().SetAsFirstSibling();
    GameObject::Create("thigh", MakeRef(hips->transform()))->transform().SetAsFirstSibling();
    EXPECT_EQ(hips->transform().GetChild(1).gameObject().name(), "spine");
}

TEST(Transform, LookAtAndRotateAround) {
    Engine engine;
    Ref<GameObject> object = GameObject::Create("eye");
    object->transform().LookAt(Vector3(0, 0, -10));
    EXPECT_EQ(object->transform().forward(), Vector3::back());
    object->transform().SetPosition(Vector3(1, 0, 0));
    object->transform().RotateAround(Vector3::zero(), Vector3::up(), 90);
    EXPECT_EQ(object->transform().position(), Vector3(0, 0, -1));
}

}  // namespace
}  // namespace engine
