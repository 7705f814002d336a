#include "engine/ui/GuiLayout.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiContext.h"

namespace engine::ui {
namespace {

// A tuning window: a separator, then a row of a 130 px label, a slider and a number field.
class TuningWindow final : public Behaviour {
    ENGINE_COMPONENT(TuningWindow)

public:
    float distance = 5.0f;
    void OnGui() override {
        Gui::Window(
            0, Rect(1000, 10, 400, 300),
            [this](int) {
                GuiLayout::Box("Default", 23);
                GuiLayout::BeginHorizontal();
                GuiLayout::Label("Distance", 130);
                GuiLayout::HorizontalSlider(distance, 0, 10, GuiLayout::remainingWidth() - 52);
                GuiLayout::FloatField(distance, 50);
                GuiLayout::EndHorizontal();
                GuiLayout::Label("below");
            },
            "Live GUI");
    }
};

TEST(GuiLayout, RowsPlaceFixedAndRemainingWidthsInsideTheWindow) {
    Engine engine;
    // Nothing has made the UI module yet: the window's first OnGui does, and still draws.
    GameObject::Create("Tuning")->AddComponent<TuningWindow>();
    engine.Step();
    const GuiRecorder& recorder = UiModule::Instance().gui().recorder();
    EXPECT_EQ(recorder.Find(GuiCallKind::Box, "Default")->rect, Rect(1004, 30, 392, 23));
    EXPECT_EQ(recorder.Find(GuiCallKind::Label, "Distance")->rect, Rect(1004, 55, 130, 20));
    const std::vector<GuiCall> sliders = recorder.CallsOfKind(GuiCallKind::Slider);
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_EQ(sliders[0].rect, Rect(1136, 55, 208, 20));
    EXPECT_EQ(recorder.CallsOfKind(GuiCallKind::NumberField)[0].rect, Rect(1346, 55, 50, 20));
    EXPECT_EQ(recorder.CallsOfKind(GuiCallKind::NumberField)[0].text, "5");
    EXPECT_EQ(recorder.Find(GuiCallKind::Label, "below")->rect, Rect(1004, 77, 392, 20));
}

}  // namespace
}  // namespace engine::ui
