// The UI keeps what it found between frames (the layout controllers to run, the groups above a
// control) and must still follow every change made between two frames.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {
namespace {

using test::TransformOf;

std::vector<std::string>* g_layoutRuns = nullptr;

// Notes its name in the run log when the layout pass runs it.
class NamedController final : public Behaviour, public ILayoutController {
    ENGINE_COMPONENT(NamedController)

public:
    bool self = false;
    bool controlsSelf() const override { return self; }
    void ApplyLayout() override { g_layoutRuns->push_back(gameObject().name() + "/" + label); }
    void OnEnable() override { UiModule::LayoutControllersChanged(); }
    void OnDisable() override { UiModule::LayoutControllersChanged(); }
    std::string label;
};

// The runs the layout pass is to make: top down through the canvas's active objects, and on each
// object its enabled controllers that size their own element, then the others, each in component order.
std::vector<std::string> PlainLayoutOrder(GameObject& root) {
    std::vector<std::string> order;
    root.VisitHierarchy([&](GameObject& object) {
        if (!object.activeInHierarchy()) {
            return false;
        }
        for (const bool self : {true, false}) {
            for (const auto& component : object.components()) {
                auto* named = dynamic_cast<NamedController*>(component.get());
                if (named != nullptr && named->self == self && named->enabled()) {
                    order.push_back(object.name() + "/" + named->label);
                }
            }
        }
        return true;
    });
    return order;
}

// After each change and a frame, the layout runs are those a fresh walk of the canvas finds.
void ExpectFreshWalkAfterEach(Engine& engine, const std::vector<std::function<void()>>& changes,
                              std::vector<std::string>& runs, GameObject& canvas) {
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        runs.clear();
        engine.Step();
        EXPECT_EQ(runs, PlainLayoutOrder(canvas)) << "change " << i;
    }
}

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

TEST(UiChangeTracking, ControllersRunSelfSizingFirstOnEachObjectInComponentOrder) {
    Engine engine;
    std::vector<std::string> runs;
    g_layoutRuns = &runs;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    // Per object, the controllers' kinds in component order: s sizes itself, g arranges the children.
    const std::vector<std::pair<std::string, std::string>> objects = {
        {"A", "gsg"}, {"B", "s"}, {"C", "ggss"}, {"D", ""}, {"E", "sgsg"}, {"F", "g"},
    };
    std::vector<Ref<NamedController>> controllers;
    Ref<Transform> parent = TransformOf(canvas);
    for (const auto& [name, kinds] : objects) {
        Ref<RectTransform> rect = RectTransform::Create(name, parent);
        for (size_t i = 0; i < kinds.size(); ++i) {
            Ref<NamedController> controller = rect->gameObject().AddComponent<NamedController>();
            controller->self = kinds[i] == 's';
            controller->label = std::string(1, kinds[i]) + std::to_string(i);
            controllers.push_back(controller);
        }
        // Every other object nests under the one before it.
        parent = name == "B" || name == "D" ? TransformOf(canvas) : MakeRef(rect->transform());
    }
    // Between frames: controllers disabled and enabled again, an object made inactive and active.
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { controllers[0]->SetEnabled(false); },
        [&] { controllers[4]->SetEnabled(false); controllers[7]->SetEnabled(false); },
        [&] { controllers[0]->SetEnabled(true); controllers[9]->SetEnabled(false); },
        [&] { controllers[3]->gameObject().SetActive(false); },
        [&] { controllers[3]->gameObject().SetActive(true); controllers[4]->SetEnabled(true); },
    };
    ExpectFreshWalkAfterEach(engine, changes, runs, canvas->gameObject());
    g_layoutRuns = nullptr;
}

// Moves between frames inside the canvas, out of it, into it and wholly outside it, a parent that
// went, and more moves in a frame than the hierarchy keeps: the runs are always those of a fresh walk.
TEST(UiChangeTracking, ControllersFollowEveryMoveWhereverItHappens) {
    Engine engine;
    std::vector<std::string> runs;
    g_layoutRuns = &runs;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    const auto make = [](const std::string& name, const Ref<Transform>& parent, bool controller) {
        Ref<RectTransform> rect = RectTransform::Create(name, parent);
        if (controller) {
            rect->gameObject().AddComponent<NamedController>()->label = "g";
        }
        return MakeRef(rect->transform());
    };
    Ref<Transform> a = make("A", TransformOf(canvas), true);
    Ref<Transform> q = make("Q", TransformOf(canvas), false);
    Ref<Transform> p = make("P", q, false);
    Ref<Transform> o = make("O", p, true);
    make("B", TransformOf(canvas), true);
    Ref<Transform> x = make("X", Ref<Transform>(), false);
    Ref<Transform> y = make("Y", Ref<Transform>(), false);
    Ref<Transform> stray = make("Stray", x, true);
    Ref<Transform> idle = make("Idle", x, false);
    Ref<Transform> left;
    const std::vector<std::function<void()>> changes = {
        [&] { idle->SetParent(y, false); },
        [&] { stray->SetParent(a, false); },
        [&] { stray->SetParent(y, false); },
        [&] { a->SetSiblingIndex(2); },
        // O leaves a parent that itself leaves afterwards: only the second move names the canvas.
        [&] { o->SetParent(x, false); q->SetParent(y, false); },
        [&] { q->SetParent(TransformOf(canvas), false); o->SetParent(p, false); },
        // O leaves P, and P is gone before the next pass.
        [&] { o->SetParent(x, false); Object::DestroyImmediate(Ref<Object>(&p->gameObject())); },
        // A move into the canvas, then more moves outside than are kept.
        [&] {
            o->SetParent(a, false);
            for (int i = 0; i < 20; ++i) {
                idle->SetParent(i % 2 == 0 ? x : y, false);
            }
        },
        [&] { idle->SetParent(a, false); idle->SetParent(y, false); },
    };
    ExpectFreshWalkAfterEach(engine, changes, runs, canvas->gameObject());
    g_layoutRuns = nullptr;
}

}  // namespace
}  // namespace engine::ui
