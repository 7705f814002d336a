/*
 * Runs immediate-mode GUI code from the OnGui of small behaviours and reads back the calls the UI
 * module recorded for the frame. Most tests add a behaviour, step the engine and look at the
 * recorder; the same recorder reference is read again after later steps and then shows the newest
 * frame. Pointer events are handed to the event system between steps, and the controls answer them
 * during a following step. The last test leaves the behaviours out and hands finished calls
 * straight to the Dear ImGui backend.
 */
#include "engine/ui/Gui.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "UiTestSupport.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/ImGuiBackend.h"

namespace engine::ui {
namespace {

// The loading screen's drawing: a back bar, the progress bar over it and a turning spinner.
class LoadingBar final : public Behaviour {
    ENGINE_COMPONENT(LoadingBar)

public:
    float progress = 0.5f;
    float angle = -30.0f;
    // These initialisers run while AddComponent builds the behaviour, so the UI module and its
    // sprites are reached before the first step.
    std::shared_ptr<Texture> back = UiModule::Instance().sprites().Get("Background")->texture();
    std::shared_ptr<Texture> bar = UiModule::Instance().sprites().Get("White")->texture();
    std::shared_ptr<Texture> spinner = UiModule::Instance().sprites().Get("Ring")->texture();

    void OnGui() override {
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        // The group starts at the origin and covers the screen, so coordinates inside it equal
        // screen pixels.
        Gui::BeginGroup(Rect(0, 0, w, h));
        Gui::DrawTexture(Rect(0.1f * w, 0.8f * h, 0.8f * w, 0.05f * h), back);
        // Only the width depends on progress: 0.5 * 0.8 * 1280 gives 512 of the back bar's 1024
        // pixels.
        Gui::DrawTexture(Rect(0.1f * w, 0.8f * h, progress * 0.8f * w, 0.05f * h), bar);
        Gui::EndGroup();
        // Integer division keeps the square on whole pixels: at 1280 x 720 its left edge is 640 -
        // 64 = 576, its top 720 / 6 = 120 and its side 128.
        const int W = Screen::width();
        const int H = Screen::height();
        const Rect square(static_cast<float>(W / 2 - W / 20), static_cast<float>(H / 6),
                          static_cast<float>(W / 10), static_cast<float>(W / 10));
        const GuiMatrix saved = Gui::matrix();
        Gui::RotateAroundPivot(angle, square.center());
        Gui::DrawTexture(square, spinner);
        // Without putting the saved matrix back, the labels below would be turned along with the
        // spinner.
        Gui::SetMatrix(saved);
        // A shadowed label: black and larger first, then white 2 px to the left.
        Gui::Label(Rect(22, 60, 100, 100), "Result: 42", 62, Color::black());
        Gui::Label(Rect(20, 60, 100, 100), "Result: 42", 60, Color::white());
    }
};

TEST(Gui, AHeadlessFrameRecordsTheLoadingBarInScreenPixels) {
    Engine engine;
    Screen::SetSize(1280, 720);
    Ref<LoadingBar> loading = GameObject::Create("Loader")->AddComponent<LoadingBar>();
    engine.Step();

    const GuiRecorder& recorder = UiModule::Instance().gui().recorder();
    const std::vector<GuiCall> textures = recorder.CallsOfKind(GuiCallKind::Texture);
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(textures[0].rect, Rect(128, 576, 1024, 36));
    EXPECT_EQ(textures[1].rect, Rect(128, 576, 0.4f * 1280, 36)) << "the bar is 0.4 W wide at progress 0.5";
    EXPECT_EQ(textures[1].texture, loading->bar);

    const GuiCall& spinner = textures[2];
    EXPECT_EQ(spinner.rect, Rect(576, 120, 128, 128)) << "whole pixels: W/2 - W/20, H/6, W/10";
    // The angle of -30 degrees is read back as its equivalent 330.
    EXPECT_NEAR(spinner.matrix.rotation(), 330.0f, 1e-3f);
    // A rotation leaves its pivot where it is, so the centre (576 + 64, 120 + 64) must map to
    // itself.
    const Vector2 pivot = spinner.matrix.Apply(spinner.rect.center());
    EXPECT_NEAR(pivot.x, 640.0f, 1e-3f) << "it turns about its centre";
    EXPECT_NEAR(pivot.y, 184.0f, 1e-3f);
    EXPECT_TRUE(textures[0].matrix.IsIdentity());

    const std::vector<GuiCall> labels = recorder.CallsOfKind(GuiCallKind::Label);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].fontSize, 62);
    EXPECT_EQ(labels[0].color, Color::black());
    EXPECT_EQ(labels[0].rect.x, 22.0f);
    EXPECT_EQ(labels[1].fontSize, 60);
    EXPECT_EQ(labels[1].color, Color::white());

    loading->progress = 1.0f;
    engine.Step();
    EXPECT_EQ(recorder.CallsOfKind(GuiCallKind::Texture)[1].rect.width, 1024.0f)
        << "each frame records afresh";
    loading->SetEnabled(false);
    engine.Step();
    EXPECT_TRUE(recorder.calls().empty()) << "a disabled behaviour draws nothing";
}

// One control of each kind in a window. The counters add up how often a control returned true, so
// a change reported in two frames would show as 2.
class Controls final : public Behaviour {
    ENGINE_COMPONENT(Controls)

public:
    bool flag = false;
    float volume = 0.0f;
    int choice = 0;
    bool listOpen = false;
    std::string name = "bot";
    int clicks = 0;
    int toggleChanges = 0;
    int sliderChanges = 0;
    int choiceChanges = 0;
    int textChanges = 0;

    void OnGui() override {
        // Control rectangles are relative to the window, so its corner (100, 100) is added: the
        // button at (10, 30) lands at (110, 130) on screen.
        Gui::Window(
            0, Rect(100, 100, 400, 400),
            [this](int) {
                clicks += Gui::Button(Rect(10, 30, 100, 30), "Go") ? 1 : 0;
                toggleChanges += Gui::Toggle(Rect(10, 70, 100, 20), flag, "Flag") ? 1 : 0;
                sliderChanges += Gui::HorizontalSlider(Rect(10, 100, 200, 20), volume, 0, 10) ? 1 : 0;
                textChanges += Gui::TextField(Rect(10, 130, 200, 20), name) ? 1 : 0;
                choiceChanges +=
                    Gui::DropDown(Rect(10, 160, 100, 20), choice, {"All", "Aim", "Sprint"}, listOpen) ? 1 : 0;
            },
            "Live GUI");
    }
};

// GUI points (top-left origin) as the event system receives them (bottom-left origin).
Vector2 Screen(float x, float y) {
    // A plain Screen(x, y) calls this function, while Screen:: still names the class, because a
    // name before :: is never looked up as a function. On a screen 1080 high, y 140 becomes 940.
    return {x, static_cast<float>(Screen::height()) - y};
}

TEST(Gui, ControlsAnswerThePointerAndReportChangesOnlyInTheirFrame) {
    Engine engine;
    Ref<Controls> controls = GameObject::Create("Panel")->AddComponent<Controls>();
    EventSystem& events = EventSystem::Instance();
    engine.Step();
    const GuiRecorder& recorder = UiModule::Instance().gui().recorder();
    const GuiCall* window = recorder.Find(GuiCallKind::Window, "Live GUI");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->id, 0);
    EXPECT_EQ(recorder.Find(GuiCallKind::Button, "Go")->rect, Rect(110, 130, 100, 30))
        << "inside the window's group";

    // Press and release both arrive before one step and still make a click. The second step shows
    // that the click is not reported again.
    events.PointerDown(EventSystem::kMousePointerId, Screen(150, 140));
    events.PointerUp(EventSystem::kMousePointerId, Screen(150, 140));
    engine.Step();
    engine.Step();
    EXPECT_EQ(controls->clicks, 1);

    events.PointerDown(EventSystem::kMousePointerId, Screen(115, 180));
    engine.Step();
    events.PointerUp(EventSystem::kMousePointerId, Screen(115, 180));
    engine.Step();
    engine.Step();
    EXPECT_TRUE(controls->flag);
    EXPECT_EQ(controls->toggleChanges, 1) << "a press and a release in different frames";

    // The slider spans x 110 to 310 for values 0 to 10, so pressing at 160 gives 50 / 200 * 10 =
    // 2.5 before any release.
    events.PointerDown(EventSystem::kMousePointerId, Screen(160, 210));
    engine.Step();
    EXPECT_NEAR(controls->volume, 2.5f, 1e-4f);
    events.PointerMove(EventSystem::kMousePointerId, Screen(160, 210));
    engine.Step();
    // The release position counts as well: 150 / 200 * 10 = 7.5, the second change.
    events.PointerUp(EventSystem::kMousePointerId, Screen(260, 210));
    engine.Step();
    EXPECT_NEAR(controls->volume, 7.5f, 1e-4f);
    EXPECT_EQ(controls->sliderChanges, 2) << "holding still is no change";

    // This click gives the text field the focus, which the typed text needs.
    events.PointerDown(EventSystem::kMousePointerId, Screen(150, 240));
    events.PointerUp(EventSystem::kMousePointerId, Screen(150, 240));
    engine.Step();
    // The backspace removes the s just typed, so "bot" becomes "bots", "bot" and then "bot!". All
    // of it arrives in one frame and counts as one change.
    UiModule::Instance().gui().TypeText("s\b!");
    engine.Step();
    EXPECT_EQ(controls->name, "bot!");
    EXPECT_EQ(controls->textChanges, 1);

    events.PointerDown(EventSystem::kMousePointerId, Screen(150, 270));
    events.PointerUp(EventSystem::kMousePointerId, Screen(150, 270));
    engine.Step();
    EXPECT_TRUE(controls->listOpen);
    // The list opened during the previous step; one more frame is run before its entries are
    // looked up.
    engine.Step();
    EXPECT_EQ(recorder.CallsOfKind(GuiCallKind::DropDownItem).size(), 3u);
    EXPECT_EQ(recorder.Find(GuiCallKind::DropDownItem, "Sprint")->rect.y, 320.0f)
        << "20 px per entry below the button";
    // The button ends at y 280, so the entries start at 280, 300 and 320, and y 330 falls on the
    // third, index 2.
    events.PointerDown(EventSystem::kMousePointerId, Screen(150, 330));
    events.PointerUp(EventSystem::kMousePointerId, Screen(150, 330));
    engine.Step();
    EXPECT_EQ(controls->choice, 2);
    EXPECT_FALSE(controls->listOpen);
    // Opening the list was not counted, only the choice.
    EXPECT_EQ(controls->choiceChanges, 1);
}

TEST(Gui, CallsOutsideTheGuiPassAreRefused) {
    Engine engine;
    UiModule::Instance();
    engine.Step();
    // The module exists and has finished a frame, so the call is refused because no OnGui is
    // running now.
    EXPECT_THROW(Gui::Label(Rect(0, 0, 10, 10), "x"), std::logic_error);
}

TEST(Gui, DearImGuiTurnsTheCallsIntoDrawData) {
    Engine engine;
    ImGuiBackend backend;
    backend.BeginFrame(800, 600);
    GuiCall box;
    box.kind = GuiCallKind::Box;
    box.rect = Rect(10, 10, 100, 50);
    box.text = "Box";
    box.background = Color(0, 0, 0, 0.5f);
    box.clip = Rect(0, 0, 800, 600);
    backend.Submit(box);
    // The copy keeps the box's rectangle, text and clip; the kind, texture and matrix are then
    // replaced.
    GuiCall picture = box;
    picture.kind = GuiCallKind::Texture;
    picture.texture = UiModule::Instance().sprites().Get("Knob")->texture();
    // The pivot (60, 35) is the centre of the rectangle: 10 + 100 / 2 and 10 + 50 / 2.
    picture.matrix = GuiMatrix::Rotation(45, Vector2(60, 35));
    backend.Submit(picture);
    backend.EndFrame();
    // Two bare quads would make exactly 8 vertices, so the count must also include other geometry.
    EXPECT_GT(backend.vertexCount(), 8);
    EXPECT_NE(backend.drawData(), nullptr);
    EXPECT_EQ(backend.FindTexture(picture.texture->id()), picture.texture.get());
    EXPECT_EQ(backend.FindTexture(backend.fontTexture()->id()), backend.fontTexture().get());
}

}  // namespace
}  // namespace engine::ui
