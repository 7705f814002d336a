/*
 * Checks how a slider's value reacts to setters, range changes and pointer input, and which
 * changes reach its listeners. The first test records notifications in a list and compares it with
 * the expected changes. The second presses and drags across the track, then sets the value
 * directly to check the fill and handle.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui {
namespace {

using test::TransformOf;

TEST(Slider, NotifiesOnlyOnRealChanges) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Slider> slider = DefaultControls::CreateSlider(TransformOf(canvas));
    // The range is set before the listener is added, so nothing this does to the value is
    // recorded.
    slider->SetMinValue(100);
    slider->SetMaxValue(650);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float value) { heard.push_back(value); });

    struct Step {
        float set;
        bool notify;
        float expectedValue;
    };
    // 1000 clamps to 650 and is heard; 900 then clamps to the same 650 and is not. 50 clamps to
    // 100 silently, so setting 100 next changes nothing.
    const Step steps[] = {
        {300, true, 300}, {300, true, 300}, {1000, true, 650},      {900, true, 650},
        {50, false, 100}, {100, true, 100}, {250.5f, true, 250.5f},
    };
    for (const Step& step : steps) {
        if (step.notify) {
            slider->SetValue(step.set);
        } else {
            slider->SetValueWithoutNotify(step.set);
        }
        EXPECT_EQ(slider->value(), step.expectedValue);
    }
    EXPECT_EQ(heard, (std::vector<float>{300, 650, 250.5f}));

    heard.clear();
    // Turning whole numbers on rounds 250.5 to 250 and notifies once, which is the single entry
    // expected below.
    slider->SetWholeNumbers(true);
    EXPECT_EQ(slider->value(), 250.0f) << "halves go to the even neighbour";
    slider->SetValue(250.4f);
    EXPECT_EQ(heard, std::vector<float>{250}) << "rounding to the same whole number is no change";
    slider->SetMaxValue(200);
    EXPECT_EQ(slider->value(), 200.0f);
    EXPECT_EQ(heard, (std::vector<float>{250, 200})) << "a new range that clamps the value is a change";
}

TEST(Slider, PressingAndDraggingSetsTheValueAndMovesFillAndHandle) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Slider> slider = DefaultControls::CreateSlider(TransformOf(canvas));
    RectTransform& rect = *slider->GetComponent<RectTransform>();
    rect.SetSizeDelta(Vector2(220, 20));
    // The handle slides over 200 units between x = 860 and 1060.
    EventSystem::Instance().PointerDown(0, Vector2(910, 540));
    // (910 - 860) / 200 = 0.25, and the move to 1010 gives 150 / 200 = 0.75.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EventSystem::Instance().PointerMove(0, Vector2(1010, 545));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EventSystem::Instance().PointerMove(0, Vector2(2000, 545));
    EXPECT_EQ(slider->value(), 1.0f);
    EventSystem::Instance().PointerUp(0, Vector2(2000, 545));

    slider->SetValue(0.5f);
    EXPECT_EQ(slider->fillRect->anchorMax().x, 0.5f);
    EXPECT_EQ(slider->handleRect->anchorMin().x, 0.5f);
    // Halfway along the handle's path is 860 + 100 = 960.
    EXPECT_NEAR(slider->handleRect->screenPosition().x, 960.0f, 1e-3f);
    EXPECT_TRUE(slider->fillImage());
}

}  // namespace
}  // namespace engine::ui
