// The UI keeps what it found between frames (the layout controllers to run, the groups above a
// control) and must still follow every change made between two frames.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {
namespace {

using test::TransformOf;

Ref<RectTransform> Column(const std::string& name, const Ref<Transform>& parent) {
    Ref<RectTransform> rect = RectTransform::Create(name, parent);
    rect->SetAnchorMin(Vector2::zero());
    rect->SetAnchorMax(Vector2::zero());
    rect->SetPivot(Vector2::zero());
    rect->SetSizeDelta(Vector2(200, 300));
    rect->SetAnchoredPosition(Vector2::zero());
    rect->gameObject().AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    return rect;
}

Ref<RectTransform> Item(const Ref<RectTransform>& parent, const std::string& name) {
    Ref<RectTransform> item = RectTransform::Create(name, parent);
    item->SetSizeDelta(Vector2(50, 40));
    return item;
}

// The item's top edge below its column's top edge, or -1 when the column has not placed it.
float Placed(const Ref<RectTransform>& item) {
    return item->anchorMin() == Vector2(0, 1) ? -item->anchoredPosition().y - 20.0f : -1.0f;
}

TEST(UiChangeTracking, LayoutFollowsControllersAddedEnabledMovedAndActivated) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    engine.Step();

    // Added after the first pass.
    Ref<RectTransform> column = Column("Column", TransformOf(canvas));
    Ref<RectTransform> first = Item(column, "First");
    Ref<RectTransform> second = Item(column, "Second");
    engine.Step();
    EXPECT_EQ(Placed(first), 0.0f);
    EXPECT_EQ(Placed(second), 40.0f);

    // Disabled, it leaves the items where they are put; enabled again, it takes them back.
    Ref<VerticalLayoutGroup> group = column->gameObject().GetComponent<VerticalLayoutGroup>();
    group->SetEnabled(false);
    engine.Step();
    second->SetAnchoredPosition(Vector2(0, -200));
    engine.Step();
    EXPECT_EQ(second->anchoredPosition().y, -200.0f);
    group->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Placed(second), 40.0f);

    // A column outside any canvas is not laid out until it is moved under one, without ever being
    // disabled on the way.
    Ref<GameObject> outside = GameObject::Create("Outside");
    Ref<RectTransform> moved = Column("Moved", MakeRef(outside->transform()));
    Ref<RectTransform> third = Item(moved, "Third");
    engine.Step();
    EXPECT_EQ(Placed(third), -1.0f);
    moved->transform().SetParent(TransformOf(canvas), false);
    engine.Step();
    EXPECT_EQ(Placed(third), 0.0f);

    // A column that becomes active again lays out what changed while it was away.
    column->gameObject().SetActive(false);
    engine.Step();
    Ref<RectTransform> late = Item(column, "Late");
    late->transform().SetSiblingIndex(0);
    column->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(Placed(late), 0.0f);
    EXPECT_EQ(Placed(first), 40.0f);

    // A fitter added below a laid-out column sizes its element before the next pass is over.
    Ref<ContentSizeFitter> fitter = column->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    engine.Step();
    EXPECT_EQ(column->rect().height, 120.0f);
}

TEST(UiChangeTracking, InteractabilityFollowsGroupsChangedBetweenFrames) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> panel = RectTransform::Create("Panel", TransformOf(canvas));
    Ref<Button> button = DefaultControls::CreateButton(MakeRef(panel->transform()), "Button", "Go");
    Graphic& graphic = *button->targetGraphic;
    engine.Step();
    const Color normal = graphic.tint();
    EXPECT_TRUE(button->IsInteractable());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool interactable;
    };
    Ref<CanvasGroup> group;
    Ref<RectTransform> locked = RectTransform::Create("Locked", TransformOf(canvas));
    locked->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    const Step steps[] = {
        {"a group added above", [&] { group = panel->gameObject().AddComponent<CanvasGroup>(); }, true},
        {"its flag cleared", [&] { group->interactable = false; }, false},
        {"ignoring parents does not lift its own flag", [&] { group->ignoreParentGroups = true; }, false},
        {"its flag set", [&] { group->interactable = true; }, true},
        {"moved under a locked group", [&] { panel->transform().SetParent(MakeRef(locked->transform()), false); },
         true},
        {"no longer ignoring parents", [&] { group->ignoreParentGroups = false; }, false},
        {"the locked group disabled", [&] { locked->gameObject().GetComponent<CanvasGroup>()->SetEnabled(false); },
         true},
        {"the locked group enabled", [&] { locked->gameObject().GetComponent<CanvasGroup>()->SetEnabled(true); },
         false},
        {"moved back out", [&] { panel->transform().SetParent(TransformOf(canvas), false); }, true},
        {"its group destroyed", [&] {
             group->interactable = false;
             Object::DestroyImmediate(group);
         },
         true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(button->IsInteractable(), step.interactable) << step.what;
        engine.Step();
        EXPECT_EQ(graphic.tint() == normal, step.interactable) << step.what;
    }
}

}  // namespace
}  // namespace engine::ui
