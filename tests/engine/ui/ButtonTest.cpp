/*
 * Checks what a button carries over when its object is instantiated, and how its tint reacts to a
 * press, a release and being disabled. Persistent calls name a target component and an operation,
 * so they can be aimed at the copy's own component, while listeners are plain callbacks that stay
 * with the original.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Templates.h"

namespace engine::ui {
namespace {

using test::Click;
using test::TransformOf;

class Counter final : public Behaviour {
    ENGINE_COMPONENT(Counter)

public:
    Counter() { RegisterOperation("Count", &Counter::Count); }
    // Both constructors register Count, so an instance made by copying can also be called by name.
    Counter(const Counter& other) : Behaviour(other) { RegisterOperation("Count", &Counter::Count); }
    // The copy constructor does not take this over, so a copy starts at 0 whatever its source has
    // counted.
    int count = 0;
    void Count() { ++count; }
};

TEST(Button, ACopyKeepsItsPersistentCallsAimedInsideItselfButNotItsListeners) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Button> original = DefaultControls::CreateButton(TransformOf(canvas), "Original", "ok");
    Ref<Counter> counter = original->gameObject().AddComponent<Counter>();
    original->onClick.AddPersistentCall(counter, "Count");
    int listenerCalls = 0;
    original->onClick.AddListener([&] { ++listenerCalls; });

    // The copy goes under the same canvas as a later sibling, which puts it above the original at
    // the same spot.
    Ref<GameObject> copyObject = Object::Instantiate(MakeRef(original->gameObject()), TransformOf(canvas));
    Ref<Button> copy = copyObject->GetComponent<Button>();
    Ref<Counter> copyCounter = copyObject->GetComponent<Counter>();
    ASSERT_EQ(copy->onClick.persistentCalls.size(), 1u);
    EXPECT_EQ(copy->onClick.persistentCalls[0].target, copyCounter)
        << "the call targets the copy's own counter";
    EXPECT_EQ(copy->onClick.listenerCount(), 0u) << "runtime listeners are not copied";

    copy->onClick.Invoke();
    EXPECT_EQ(copyCounter->count, 1);
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(listenerCalls, 0);
    EXPECT_EQ(copy->GetComponent<Image>(), copy->targetGraphic) << "the tint target is remapped too";

    // Only the copy sits at the original's place on top now; clicking it counts on the copy.
    Click(Vector2(960, 540));
    // One count comes from the direct Invoke and one from the click.
    EXPECT_EQ(copyCounter->count, 2);
    EXPECT_EQ(listenerCalls, 0);
}

TEST(Button, TintFollowsThePointerAndTheInteractableFlag) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Button> button = DefaultControls::CreateButton(TransformOf(canvas), "Button", "ok");
    const Graphic& graphic = *button->targetGraphic;
    EventSystem::Instance().PointerDown(0, Vector2(960, 540));
    EXPECT_EQ(graphic.tint(), button->colors.pressedColor);
    EventSystem::Instance().PointerUp(0, Vector2(960, 540));
    EXPECT_EQ(graphic.tint(), button->colors.normalColor) << "a lifted finger leaves the button";
    // No pointer event follows, so the tint has to change from the setter itself.
    button->SetInteractable(false);
    EXPECT_EQ(graphic.tint(), button->colors.disabledColor);
}

}  // namespace
}  // namespace engine::ui
