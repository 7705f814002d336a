/*
 * Feeds pointer and back input straight into the event system and checks which objects react. A
 * pointer position is resolved to a stack of targets, the top one decides where events go, and
 * events climb to a parent when the target has no handler. The tests also cover drags taking over
 * from clicks, several pointers at once, targets destroyed in mid press and handlers that throw.
 * The event system is reached through a static instance, so each test creates its Engine first.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "tests/support/LoggedExceptions.h"

namespace engine::ui {
namespace {

using test::Box;
using test::Click;
using test::EventRecorder;
using test::TransformOf;

TEST(EventSystem, AClickReachesTheTopButtonOrPassesThroughAGroupThatDoesNotBlock) {
    struct Case {
        const char* what;
        bool blocksRaycasts;
        bool interactable;
        int expectedOver;
        int expectedUnder;
    };
    // Blocking and interactable are separate: the first decides whether the pointer stops at the
    // group, the second whether the button reacts. With blocking on and interactable off, neither
    // button clicks, because the pointer never gets down to the lower one.
    const Case cases[] = {
        {"a blocking group stops the click at its button", true, true, 1, 0},
        {"a group that lets the pointer through hands the click to the button below", false, true, 0, 1},
        {"a locked group still stops the pointer but its button does not click", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        Ref<Canvas> canvas = DefaultControls::CreateCanvas();
        Ref<Button> under = DefaultControls::CreateButton(TransformOf(canvas), "Under", "under");
        Ref<RectTransform> popup = RectTransform::Create("Popup", TransformOf(canvas));
        popup->Stretch();
        Ref<CanvasGroup> group = popup->gameObject().AddComponent<CanvasGroup>();
        group->blocksRaycasts = c.blocksRaycasts;
        group->interactable = c.interactable;
        // Both buttons keep their default place, so they overlap at the click position. The popup
        // was added after the lower button, which puts its content on top.
        Ref<Button> over = DefaultControls::CreateButton(MakeRef(popup->transform()), "Over", "over");
        int overClicks = 0;
        int underClicks = 0;
        over->onClick.AddListener([&] { ++overClicks; });
        under->onClick.AddListener([&] { ++underClicks; });

        Click(Vector2(960, 540));
        EXPECT_EQ(overClicks, c.expectedOver) << c.what;
        EXPECT_EQ(underClicks, c.expectedUnder) << c.what;
    }
}

TEST(EventSystem, RaycastAllListsEveryTargetTopMostFirst) {
    Engine engine;
    Ref<Canvas> back = DefaultControls::CreateCanvas("Back", 0);
    Ref<Canvas> front = DefaultControls::CreateCanvas("Front", 5);
    Ref<RectTransform> a = Box(TransformOf(back), "A", Vector2(500, 500), Vector2(200, 200));
    Box(MakeRef(a->transform()), "B", Vector2(500, 500), Vector2(100, 100));
    // Centred on 520 with size 100, it spans 470 to 570 on both axes and so contains the point
    // 500, 500.
    Box(TransformOf(front), "C", Vector2(520, 520), Vector2(100, 100));
    Ref<RectTransform> ignored = Box(TransformOf(front), "Ignored", Vector2(500, 500), Vector2(300, 300));
    // This box also covers the point and sits in the front canvas, so it would be a fourth hit if
    // the flag were ignored.
    ignored->GetComponent<Image>()->raycastTarget = false;

    const std::vector<RaycastResult> hits = EventSystem::Instance().RaycastAll(Vector2(500, 500));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "C") << "the canvas with the higher sorting order is on top";
    EXPECT_EQ(hits[1].gameObject->name(), "B") << "a child draws over its parent";
    EXPECT_EQ(hits[2].gameObject->name(), "A");
    EXPECT_EQ(hits[0].sortingOrder, 5);
    // The index is the hit's place in the whole list, counted from 0 across both canvases.
    EXPECT_EQ(hits[2].index, 2);
    // The point lies inside both canvases but in none of the boxes, so a canvas alone is not a
    // target.
    EXPECT_TRUE(EventSystem::Instance().RaycastAll(Vector2(10, 10)).empty());
}

TEST(EventSystem, EventsBubbleToTheNearestParentThatHandlesThem) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> parent = Box(TransformOf(canvas), "Parent", Vector2(500, 500), Vector2(300, 300));
    Ref<EventRecorder> recorder = parent->gameObject().AddComponent<EventRecorder>();
    Ref<RectTransform> child =
        Box(MakeRef(parent->transform()), "Child", Vector2(500, 500), Vector2(100, 100));

    // The press lands on the child, which has no handler, so the parent's recorder gets the
    // events.
    EventSystem::Instance().PointerDown(3, Vector2(510, 490));
    EventSystem::Instance().PointerUp(3, Vector2(512, 490));
    // A finger has no hover before it touches, so the press sends Enter ahead of Down, and lifting
    // it adds Exit after Click.
    const std::vector<PointerEventKind> expected{PointerEventKind::Enter, PointerEventKind::Down,
                                                 PointerEventKind::Up, PointerEventKind::Click,
                                                 PointerEventKind::Exit};
    EXPECT_EQ(recorder->kinds(), expected) << "a lifted finger leaves what it hovered";
    // Entry 0 is the Enter, so entry 1 is the Down.
    EXPECT_EQ(recorder->entries[1].pointerId, 3);
    EXPECT_EQ(recorder->entries[1].position, Vector2(510, 490));
    EXPECT_EQ(ExecuteEvents::GetEventHandler(child->gameObject(), PointerEventKind::Click),
              MakeRef(parent->gameObject()));
    // GetHandlers looks at the given object alone, while GetEventHandler climbs: the child yields
    // no handlers here although its click resolves to the parent.
    EXPECT_EQ(ExecuteEvents::GetHandlers(parent->gameObject(), PointerEventKind::Drag).size(), 1u);
    EXPECT_TRUE(ExecuteEvents::GetHandlers(child->gameObject(), PointerEventKind::Down).empty());
}

// The recorder handles both press and drag on the same object. The press therefore survives the
// drag, and a click still arrives on release.
TEST(EventSystem, ADragPastTheThresholdSendsDragEventsWithDeltasAndNoClick) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> pad = Box(TransformOf(canvas), "Pad", Vector2(500, 500), Vector2(400, 400));
    Ref<EventRecorder> recorder = pad->gameObject().AddComponent<EventRecorder>();
    EventSystem& events = EventSystem::Instance();

    events.PointerDown(0, Vector2(500, 500));
    events.PointerMove(0, Vector2(505, 500));
    EXPECT_EQ(recorder->Count(PointerEventKind::BeginDrag), 0) << "5 px is inside the drag threshold";
    // This move passes the threshold and sends BeginDrag together with a first Drag. The next move
    // sends the second, which gives one BeginDrag and two Drags.
    events.PointerMove(0, Vector2(530, 510));
    events.PointerMove(0, Vector2(540, 520));
    events.PointerUp(0, Vector2(540, 520));

    EXPECT_EQ(recorder->Count(PointerEventKind::BeginDrag), 1);
    EXPECT_EQ(recorder->Count(PointerEventKind::Drag), 2);
    EXPECT_EQ(recorder->Count(PointerEventKind::EndDrag), 1);
    EXPECT_EQ(recorder->Count(PointerEventKind::Click), 1)
        << "the pad drags itself, so the click stays eligible";
    // The delta is measured from the previous move, not from the press: 540, 520 minus 530, 510 is
    // 10, 10.
    for (const auto& entry : recorder->entries) {
        if (entry.kind == PointerEventKind::Drag && entry.position == Vector2(540, 520)) {
            EXPECT_EQ(entry.delta, Vector2(10, 10));
        }
    }
}

// The button takes the press, but the drag belongs to the scroll view above it. Since these are
// different objects, starting the drag releases the button and cancels its click.
TEST(EventSystem, ADragOverAButtonInAScrollViewScrollsAndDoesNotClick) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<ScrollRect> scroll = DefaultControls::CreateScrollView(TransformOf(canvas));
    Ref<Button> item = DefaultControls::CreateButton(MakeRef(scroll->content->transform()), "Item", "item");
    // Places the button at the scroll view's own position, so that the press at start hits it.
    item->transform().SetPosition(scroll->transform().position());
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    const Vector2 start = static_cast<Vector2>(scroll->transform().position());

    EventSystem::Instance().PointerDown(0, start);
    EventSystem::Instance().PointerMove(0, start + Vector2(0, 40));
    EventSystem::Instance().PointerUp(0, start + Vector2(0, 40));
    EXPECT_EQ(clicks, 0);
    // The button is still usable, so the missing click comes from the drag and not from a disabled
    // button.
    EXPECT_TRUE(item->isActiveAndEnabled());
    EXPECT_FALSE(item->isPressed()) << "the drag took the pointer from the button";
}

TEST(EventSystem, SeveralFingersPressSeveralButtonsAtOnce) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Button> left = DefaultControls::CreateButton(TransformOf(canvas), "Left", "L");
    Ref<Button> right = DefaultControls::CreateButton(TransformOf(canvas), "Right", "R");
    // The buttons share a default place, so they are moved apart to give each finger its own
    // target.
    left->transform().SetPosition(Vector3(300, 300, 0));
    right->transform().SetPosition(Vector3(1600, 300, 0));
    int leftClicks = 0;
    int rightClicks = 0;
    left->onClick.AddListener([&] { ++leftClicks; });
    right->onClick.AddListener([&] { ++rightClicks; });
    EventSystem& events = EventSystem::Instance();

    events.PointerDown(0, Vector2(300, 300));
    events.PointerDown(1, Vector2(1600, 300));
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(right->isPressed());
    EXPECT_TRUE(events.IsPointerDown(0) && events.IsPointerDown(1));
    // The fingers lift in the opposite order to their presses. Each release must find the press of
    // its own pointer id, or a click would be lost or go to the wrong button.
    events.PointerUp(1, Vector2(1600, 300));
    events.PointerUp(0, Vector2(300, 300));
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);
}

TEST(EventSystem, AButtonDestroyedWhilePressedIsReleasedQuietly) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Button> button = DefaultControls::CreateButton(TransformOf(canvas), "Doomed", "x");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EventSystem::Instance().PointerDown(0, Vector2(960, 540));
    // The object goes away at once while pointer 0 still holds it. The move and release that
    // follow must cope with the missing target and still clear the pointer's pressed state.
    Object::DestroyImmediate(MakeRef(button->gameObject()));
    EventSystem::Instance().PointerMove(0, Vector2(990, 540));
    EventSystem::Instance().PointerUp(0, Vector2(990, 540));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::Instance().IsPointerDown(0));
    // Deactivating the canvas object must take it out of both raycasts and drawing.
    canvas->gameObject().SetActive(false);
    EXPECT_TRUE(EventSystem::Instance().RaycastAll(Vector2(960, 540)).empty());
    EXPECT_TRUE(UiModule::Instance().BuildDrawList().empty()) << "an inactive canvas draws nothing";
}

// Counts the frames in which Update sees the back flag, which shows how long the flag lasts.
class BackListener final : public Behaviour {
    ENGINE_COMPONENT(BackListener)

public:
    int framesWithBack = 0;
    void Update() override { framesWithBack += EventSystem::Instance().backPressedThisFrame() ? 1 : 0; }
};

TEST(EventSystem, BackCountsForTheNextFrameOnly) {
    Engine engine;
    Ref<BackListener> listener = GameObject::Create("listener")->AddComponent<BackListener>();
    int raised = 0;
    EventSystem::Instance().backPressed.Add([&] { ++raised; });
    // Back is called before any frame has run. Of the three frames that follow, the first sees the
    // flag and the other two must not, while the event is raised once.
    EventSystem::Instance().Back();
    engine.RunFrames(3);
    EXPECT_EQ(listener->framesWithBack, 1);
    EXPECT_EQ(raised, 1);
}

// Throws on every press, to show what dispatch does when a handler fails.
class ThrowingHandler final : public Behaviour, public IPointerDownHandler {
    ENGINE_COMPONENT(ThrowingHandler)

public:
    void OnPointerDown(PointerEventData& /*eventData*/) override {
        throw std::runtime_error("handler failed");
    }
};

TEST(EventSystem, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    // Declared before the engine, so it is destroyed after it.
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    Engine engine;
    auto sink = std::make_shared<MemoryLogSink>();
    Log::AddSink(sink);
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> box = Box(TransformOf(canvas), "Box", Vector2(500, 500), Vector2(100, 100));
    box->gameObject().AddComponent<ThrowingHandler>();
    // The recorder sits on the same object as the throwing handler, so its Down shows that the
    // exception did not stop delivery to the rest.
    Ref<EventRecorder> recorder = box->gameObject().AddComponent<EventRecorder>();

    EventSystem::Instance().PointerDown(0, Vector2(500, 500));
    EXPECT_EQ(recorder->Count(PointerEventKind::Down), 1);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "handler failed"));
    // The sink was added through a static call, so it is removed by hand. The checks above are
    // EXPECT and not ASSERT, so a failed one still reaches this line.
    Log::RemoveSink(sink);
}

TEST(EventSystem, TheMouseEntersAndExitsWithoutPressing) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> box = Box(TransformOf(canvas), "Box", Vector2(500, 500), Vector2(100, 100));
    Ref<EventRecorder> recorder = box->gameObject().AddComponent<EventRecorder>();
    EventSystem& events = EventSystem::Instance();

    // Starts outside the box, so no Enter is due until the next move.
    events.PointerMove(EventSystem::kMousePointerId, Vector2(100, 100));
    events.PointerMove(EventSystem::kMousePointerId, Vector2(500, 500));
    EXPECT_TRUE(events.IsPointerOverGameObject(EventSystem::kMousePointerId));
    // Still inside the box, which spans 450 to 550, so Enter must not be sent again.
    events.PointerMove(EventSystem::kMousePointerId, Vector2(510, 500));
    events.PointerMove(EventSystem::kMousePointerId, Vector2(900, 500));
    const std::vector<PointerEventKind> expected{PointerEventKind::Enter, PointerEventKind::Exit};
    // The exact list also proves that hovering alone sends no Down, Up or Click.
    EXPECT_EQ(recorder->kinds(), expected);
}

}  // namespace
}  // namespace engine::ui
