/*
 * Feeds raw touch, mouse, wheel and key events into the input module's queue, steps the engine
 * once and looks at what reached the components. Some components sit on UI boxes and receive
 * pointer or scroll events, while others watch global state from their Update. Queued events take
 * effect in the step that follows, so each test queues, steps and then checks.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerButton.h"
#include "engine/input/VirtualInput.h"

namespace engine::ui {
namespace {

using input::InputEvent;
using input::InputEventType;
using test::Box;
using test::EventRecorder;
using test::TransformOf;

class ScrollRecorder final : public Behaviour, public IScrollHandler {
    ENGINE_COMPONENT(ScrollRecorder)

public:
    // A running sum, so a wheel event delivered twice would show as a doubled value.
    Vector2 scrolled;
    void OnScroll(PointerEventData& e) override { scrolled = scrolled + e.delta; }
};

// Counts the updates that see the back key.
class BackWatcher final : public Behaviour {
    ENGINE_COMPONENT(BackWatcher)

public:
    // Counts frames and not key presses: a flag left set for a second frame would raise it again.
    int backs = 0;
    void Update() override { backs += EventSystem::Instance().backPressedThisFrame() ? 1 : 0; }
};

// Counts the updates in which the virtual button "Fire" went down and up.
class FireWatcher final : public Behaviour {
    ENGINE_COMPONENT(FireWatcher)

public:
    int downs = 0;
    int ups = 0;
    // Asks in each update whether the edge happened in this frame, so an edge that lasted two
    // frames would be counted twice.
    void Update() override {
        downs += input::VirtualInput::GetButtonDown("Fire") ? 1 : 0;
        ups += input::VirtualInput::GetButtonUp("Fire") ? 1 : 0;
    }
};

InputEvent Touch(InputEventType type, int finger, Vector2 position) {
    InputEvent event;
    event.type = type;
    // The finger's number travels in the event's code and comes out as the pointer id of the UI
    // event.
    event.code = finger;
    event.position = position;
    return event;
}

InputEvent MouseAt(Vector2 position) {
    InputEvent event;
    event.type = InputEventType::MouseMove;
    event.position = position;
    // Marks the event as having a position but no movement of its own.
    event.hasDelta = false;
    return event;
}

InputEvent KeyDown(input::KeyCode key) {
    InputEvent event;
    event.type = InputEventType::KeyDown;
    // The same field that holds the finger for a touch holds the key here; the event's type
    // decides how it is read.
    event.code = static_cast<int32_t>(key);
    return event;
}

// The UI module with a canvas; the input module comes with it.
struct UiInputScene {
    // Members are initialised in the order written, so the engine exists before the modules are
    // asked for, and the UI module comes before the input module that it brings along.
    Engine engine;
    UiModule& ui = UiModule::Instance();
    input::InputModule& input = input::InputModule::Instance();
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
};

TEST(UiModule, TwoFingersPressTwoElementsAtOnceAndTheMouseHovers) {
    UiInputScene scene;
    // The boxes are 200 wide around these points, x 300 to 500 and 1300 to 1500, so neither touch
    // can hit the wrong one.
    const Vector2 left(400, 500);
    const Vector2 right(1400, 500);
    Ref<EventRecorder> a = Box(TransformOf(scene.canvas), "A", left, {200, 200})->gameObject().AddComponent<EventRecorder>();
    Ref<EventRecorder> b = Box(TransformOf(scene.canvas), "B", right, {200, 200})->gameObject().AddComponent<EventRecorder>();

    scene.input.Queue({Touch(InputEventType::TouchDown, 0, left), Touch(InputEventType::TouchDown, 1, right)});
    scene.engine.Step();
    EXPECT_EQ(a->Count(PointerEventKind::Down), 1);
    EXPECT_EQ(b->Count(PointerEventKind::Down), 1);
    EXPECT_EQ(b->entries.back().pointerId, 1);

    // The fingers lift in the opposite order to their landing, so each release has to be matched
    // to its press by finger and not by order.
    scene.input.Queue({Touch(InputEventType::TouchUp, 1, right), Touch(InputEventType::TouchUp, 0, left)});
    scene.engine.Step();
    EXPECT_EQ(a->Count(PointerEventKind::Click), 1);
    EXPECT_EQ(b->Count(PointerEventKind::Click), 1);

    scene.input.Queue(MouseAt(left));
    scene.engine.Step();
    ASSERT_FALSE(a->entries.empty());
    EXPECT_EQ(a->entries.back().kind, PointerEventKind::Enter);
    // The mouse has a pointer id of its own, so its hover cannot be confused with finger 0, which
    // used the same element before.
    EXPECT_EQ(a->entries.back().pointerId, EventSystem::kMousePointerId);
}

TEST(UiModule, AnOnScreenButtonPressesItsVirtualButtonInTheFrameOfTheTouch) {
    UiInputScene scene;
    const Vector2 at(200, 200);
    Box(TransformOf(scene.canvas), "Fire", at, {150, 150})->gameObject().AddComponent<input::PointerButton>("Fire");
    Ref<FireWatcher> watcher = GameObject::Create("Watcher")->AddComponent<FireWatcher>();

    scene.input.Queue(Touch(InputEventType::TouchDown, 0, at));
    scene.engine.Step();
    // The watcher counts in its own Update, so a count of one after a single step means the press
    // was visible in the frame that brought the touch.
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_TRUE(input::VirtualInput::GetButton("Fire"));

    scene.input.Queue(Touch(InputEventType::TouchUp, 0, at));
    scene.engine.Step();
    EXPECT_EQ(watcher->ups, 1);
    EXPECT_FALSE(input::VirtualInput::GetButton("Fire"));
}

TEST(UiModule, TheWheelScrollsWhatIsUnderTheMouse) {
    UiInputScene scene;
    const Vector2 at(960, 540);
    Ref<ScrollRecorder> recorder =
        Box(TransformOf(scene.canvas), "List", at, {300, 300})->gameObject().AddComponent<ScrollRecorder>();
    // The wheel event is given no position. The mouse move queued ahead of it in the same step
    // puts the pointer over the list first.
    InputEvent wheel;
    wheel.type = InputEventType::MouseWheel;
    wheel.delta = {0, 2};
    scene.input.Queue({MouseAt(at), wheel});
    scene.engine.Step();
    EXPECT_EQ(recorder->scrolled, Vector2(0, 2));
}

TEST(UiModule, EscapeIsTheBackKeyInTheFrameItIsPressed) {
    UiInputScene scene;
    Ref<BackWatcher> watcher = GameObject::Create("Watcher")->AddComponent<BackWatcher>();

    scene.input.Queue(KeyDown(input::KeyCode::Escape));
    scene.engine.Step();
    EXPECT_EQ(watcher->backs, 1);

    // A step without new input: the flag has to be down again, leaving the count at one.
    scene.engine.Step();
    EXPECT_EQ(watcher->backs, 1);
    EXPECT_FALSE(EventSystem::Instance().backPressedThisFrame());
}

}  // namespace
}  // namespace engine::ui
