// The chain keeps the groups it found above an object; it must answer as a fresh walk does after
// every kind of change, made with no frame in between.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasGroupChain.h"

namespace engine::ui {
namespace {

// The steps share one hierarchy and one chain, and each builds on the state the previous step
// left, so their order matters. The expected answer is checked against both the static walk and
// the chain, which shows which of the two is wrong when a step fails.
TEST(CanvasGroupChain, AnswersAsTheWalkAfterEveryChange) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("Root");
    Ref<GameObject> middle = GameObject::Create("Middle", MakeRef(root->transform()));
    Ref<GameObject> leaf = GameObject::Create("Leaf", MakeRef(middle->transform()));
    Ref<GameObject> locked = GameObject::Create("Locked");
    locked->AddComponent<CanvasGroup>()->interactable = false;
    // Empty until a step fills them. The lambdas capture by reference, so later steps see the
    // groups that earlier ones added.
    Ref<CanvasGroup> top;
    Ref<CanvasGroup> mid;
    Ref<CanvasGroup> own;

    struct Step {
        const char* what;
        std::function<void()> change;
        bool allowed;
    };
    const Step steps[] = {
        {"no group", [] {}, true},
        {"a group two levels up", [&] { top = root->AddComponent<CanvasGroup>(); }, true},
        {"that group locked", [&] { top->interactable = false; }, false},
        {"a group between that ignores the ones above", [&] {
             // An ignoring group ends the walk upwards, so the lock on the top group no longer
             // reaches the leaf.
             mid = middle->AddComponent<CanvasGroup>();
             mid->ignoreParentGroups = true;
         },
         true},
        {"the ignoring group disabled", [&] { mid->SetEnabled(false); }, false},
        {"the ignoring group enabled", [&] { mid->SetEnabled(true); }, true},
        {"a locked group on the object itself", [&] {
             own = leaf->AddComponent<CanvasGroup>();
             own->interactable = false;
         },
         false},
        {"that group destroyed at once", [&] { Object::DestroyImmediate(own); }, true},
        {"the middle moved under the locked root", [&] {
             // The flag has to be cleared here: while it is set, the lock above the middle would
             // not count and the answer would stay true. It stays cleared, so after the move back
             // the locked top group forbids interaction again.
             middle->transform().SetParent(MakeRef(locked->transform()), false);
             mid->ignoreParentGroups = false;
         },
         false},
        {"the middle moved back", [&] { middle->transform().SetParent(MakeRef(root->transform()), false); }, false},
        {"the top group destroyed at the end of the frame", [&] {
             // Destroy waits for the end of the frame, so a frame has to run before the group is
             // gone. The middle group is still interactable, which makes the answer true.
             Object::Destroy(top);
             engine.Step();
         },
         true},
        {"the middle group locked", [&] { mid->interactable = false; }, false},
        {"the object moved to the root of the scene", [&] {
             // An empty parent puts the leaf at the scene root. Its own group was destroyed
             // earlier, so no group applies to it any more.
             leaf->transform().SetParent(Ref<Transform>(), false);
         },
         true},
    };
    // Created once, outside the loop, so that groups kept from an earlier step could spoil a later
    // answer. A new chain per step would not test that.
    CanvasGroupChain chain;
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(CanvasGroup::AllowsInteraction(*leaf), step.allowed) << step.what;
        EXPECT_EQ(chain.AllowsInteraction(*leaf), step.allowed) << step.what;
    }
}

// One chain is asked about two unrelated objects in turn. The third question would fail if the
// answer for the locked object were reused for the free one.
TEST(CanvasGroupChain, AnswersForTheObjectItIsAskedAbout) {
    Engine engine;
    Ref<GameObject> free = GameObject::Create("Free");
    Ref<GameObject> locked = GameObject::Create("Locked");
    locked->AddComponent<CanvasGroup>()->interactable = false;
    CanvasGroupChain chain;
    EXPECT_TRUE(chain.AllowsInteraction(*free));
    EXPECT_FALSE(chain.AllowsInteraction(*locked));
    EXPECT_TRUE(chain.AllowsInteraction(*free));
}

}  // namespace
}  // namespace engine::ui
