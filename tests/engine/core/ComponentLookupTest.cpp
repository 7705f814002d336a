// Typed lookups read a per-class table instead of casting each component: they must find exactly
// what a cast finds, at the right address, for classes, interfaces at any offset and shared bases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::test {
namespace {

// Not related to Behaviour, so getting here from a Component pointer takes a cast across the
// object. Being polymorphic, it can be the target of a dynamic_cast.
class IFirst {
public:
    virtual ~IFirst() = default;
    virtual std::string First() const = 0;
};

// Reached by two routes: through IThird in WithBoth and directly in DerivedBoth.
class ISecond {
public:
    virtual ~ISecond() = default;
    virtual int Second() const = 0;
};

// A second interface of a class that also has a first: it lies at a non-zero offset.
class IThird : public ISecond {
public:
    virtual int Third() const = 0;
};

// Has no interface, so interface lookups must pass over it.
class Plain : public Behaviour {
    ENGINE_COMPONENT(Plain)
};

class WithFirst : public Behaviour, public IFirst {
    ENGINE_COMPONENT(WithFirst)
public:
    std::string First() const override { return "first:" + name(); }
};

// Has three bases with virtual functions, so a pointer to IFirst or IThird differs from the
// component's own address and a lookup must adjust it.
class WithBoth : public Behaviour, public IFirst, public IThird {
    ENGINE_COMPONENT(WithBoth)
public:
    std::string First() const override { return "both:" + name(); }
    int Second() const override { return 2; }
    int Third() const override { return 3; }
};

// Derives from a component class that already has an interface, and adds another.
class DerivedBoth final : public WithFirst, public ISecond {
    ENGINE_COMPONENT(DerivedBoth)
public:
    // Replaces the inherited answer, so the text shows which class was really called, even through
    // WithFirst's interface.
    std::string First() const override { return "derived:" + name(); }
    int Second() const override { return 20; }
};

// Every component of the object as the cast of old would see it.
template <class T>
std::vector<T*> ByCast(const GameObject& object) {
    // Keeps the order of the object's component list, which the typed lookups are held to as well.
    std::vector<T*> found;
    for (const auto& component : object.components()) {
        if (T* cast = dynamic_cast<T*>(component.get())) {
            found.push_back(cast);
        }
    }
    return found;
}

// Compares the three kinds of typed lookup (all matches, first match, visitor) with the casts for
// one type. No match is a valid case too: the lists are then empty and the single lookup gives
// null.
template <class T>
void ExpectSameAsCast(const GameObject& object) {
    const std::vector<T*> expected = ByCast<T>(object);
    const std::vector<Ref<T>> found = object.GetComponents<T>();
    // Guards the indexing below. A failure leaves just this helper, and the calling test goes on
    // to the next type.
    ASSERT_EQ(found.size(), expected.size()) << typeid(T).name() << " on " << object.name();
    for (size_t i = 0; i < expected.size(); ++i) {
        // Both sides are T pointers, so the right component at a wrong offset still fails.
        EXPECT_EQ(found[i].Get(), expected[i]) << typeid(T).name() << " #" << i << " on " << object.name();
    }
    EXPECT_EQ(object.GetComponent<T>().Get(), expected.empty() ? nullptr : expected.front());
    std::vector<T*> visited;
    // Returning true keeps the visit going, which is needed to gather every match.
    object.VisitComponents<T>([&](T& component) {
        visited.push_back(&component);
        return true;
    });
    EXPECT_EQ(visited, expected);
}

TEST(ComponentLookup, FindsWhatACastFindsForClassesAndInterfaces) {
    Engine engine;
    const Ref<GameObject> a = GameObject::Create("A");
    a->AddComponent<Plain>();
    a->AddComponent<WithBoth>();
    // Added before WithFirst, so a lookup of WithFirst must give this derived component first
    // rather than the exact class.
    a->AddComponent<DerivedBoth>();
    a->AddComponent<WithFirst>();
    const Ref<GameObject> b = GameObject::Create("B");
    b->AddComponent<DerivedBoth>();
    b->AddComponent<Plain>();
    // The same questions twice: once filling the tables, once reading them.
    for (int round = 0; round < 2; ++round) {
        for (const Ref<GameObject>& object : {a, b}) {
            ExpectSameAsCast<Component>(*object);
            ExpectSameAsCast<Behaviour>(*object);
            ExpectSameAsCast<Transform>(*object);
            ExpectSameAsCast<Plain>(*object);
            ExpectSameAsCast<WithFirst>(*object);
            ExpectSameAsCast<WithBoth>(*object);
            ExpectSameAsCast<DerivedBoth>(*object);
            ExpectSameAsCast<IFirst>(*object);
            ExpectSameAsCast<ISecond>(*object);
            ExpectSameAsCast<IThird>(*object);
        }
    }
    // The interfaces found are usable at the address handed out.
    const std::vector<Ref<IFirst>> firsts = a->GetComponents<IFirst>();
    // Plain is skipped; the other three follow in the order they were added.
    ASSERT_EQ(firsts.size(), 3u);
    EXPECT_EQ(firsts[0]->First(), "both:A");
    EXPECT_EQ(firsts[1]->First(), "derived:A");
    EXPECT_EQ(firsts[2]->First(), "first:A");
    const std::vector<Ref<ISecond>> seconds = a->GetComponents<ISecond>();
    // WithFirst on its own has no ISecond, which leaves WithBoth and DerivedBoth.
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_EQ(seconds[0]->Second(), 2);
    EXPECT_EQ(seconds[1]->Second(), 20);
}

TEST(ComponentLookup, InterfaceRefsResolveCastAndGoNullWithTheirComponent) {
    Engine engine;
    const Ref<GameObject> object = GameObject::Create("A");
    const Ref<WithBoth> both = object->AddComponent<WithBoth>();
    const Ref<IThird> third = object->GetComponent<IThird>();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Third(), 3);
    // The static type is now just Component, so As has to work from the object's real class: it
    // finds an interface or the class itself, and gives null for a class the object is not.
    const Ref<Component> asComponent(both);
    EXPECT_EQ(asComponent.As<IFirst>()->First(), "both:A");
    EXPECT_FALSE(asComponent.As<DerivedBoth>());
    EXPECT_EQ(asComponent.As<WithBoth>().Get(), both.Get());

    // The reference taken through the interface must turn null as well, though it points into the
    // middle of the component, and a fresh lookup must no longer find it.
    Object::DestroyImmediate(both);
    EXPECT_FALSE(third);
    EXPECT_FALSE(object->GetComponent<IFirst>());
}

TEST(ComponentLookup, CopiesAndHierarchyLookupsFindTheSameAsCasts) {
    Engine engine;
    const Ref<GameObject> root = GameObject::Create("Root");
    root->AddComponent<WithFirst>();
    const Ref<GameObject> child = GameObject::Create("Child", MakeRef(root->transform()));
    child->AddComponent<DerivedBoth>();
    // Copies the child along with the root. Only the root's name gains "(Clone)", as the texts
    // below show.
    const Ref<GameObject> copy = Object::Instantiate(root);
    const Ref<GameObject> copiedChild(copy->transform().GetChild(0).gameObject());

    const std::vector<Ref<IFirst>> inChildren = copy->GetComponentsInChildren<IFirst>();
    ASSERT_EQ(inChildren.size(), 2u);
    EXPECT_EQ(inChildren[0]->First(), "first:Root(Clone)");
    EXPECT_EQ(inChildren[1]->First(), "derived:Child");
    // The address must belong to the copied child's component, not to the original's.
    EXPECT_EQ(inChildren[1].Get(), ByCast<IFirst>(*copiedChild).front());
    // The search begins at the object itself: ISecond is found on the child, since the root has
    // none.
    EXPECT_EQ(copiedChild->GetComponentInParent<ISecond>()->Second(), 20);
    // One match is the child's DerivedBoth, the other the copied root's WithFirst.
    EXPECT_EQ(copiedChild->GetComponentsInParent<IFirst>().size(), 2u);
}

}  // namespace
}  // namespace engine::test
