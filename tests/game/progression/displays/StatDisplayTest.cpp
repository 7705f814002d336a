/*
 * Checks how a stat's value becomes what the player sees: a slider fraction with a coloured blink,
 * or a rounded number. The bar tests build a slider with a blinking child through one helper,
 * drive the bar through its setters and change notices, and read the result back from the slider
 * and the images. An engine has to exist before any object is created, so the fixture owns one and
 * the number's test makes its own.
 */
#include "game/progression/displays/StatBar.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/displays/StatText.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using Bar = Game::Character::Stats::StatBar;
using Number = Game::Character::Stats::StatText;

class StatBar : public testing::Test {
protected:
    // A slider with a blinking image among its children, the bar set up as a scene would.
    Ref<Bar> MakeBar(bool setColor) {
        const Ref<engine::ui::Slider> slider = engine::ui::DefaultControls::CreateSlider(nullptr, "Bar");
        // Inactive while it is put together, so the bar starts up only when its image child and
        // colour settings are in place.
        slider->gameObject().SetActive(false);
        const auto blink = engine::ui::RectTransform::Create("Blink", engine::MakeRef(slider->transform()));
        blink->gameObject().AddComponent<engine::ui::Image>();
        blink->gameObject().AddComponent<engine::anim::Animator>();
        const Ref<Bar> bar = slider->gameObject().AddComponent<Bar>();
        bar->DoSetColor = setColor;
        bar->BarColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
        slider->gameObject().SetActive(true);
        return bar;
    }

    engine::Engine engine;
};

TEST_F(StatBar, ABarShowsTheClampedFractionOfItsMaximum) {
    const Ref<Bar> bar = MakeBar(true);
    // A full bar fills only 0.8 of the slider: 50 of 100 gives 0.5 x 0.8 = 0.4, and 150 is cut to
    // 100 and gives 0.8.
    bar->fillAmountPercent = 0.8f;
    struct Case {
        float max;
        float value;
        float shown;
        float slider;
    };
    // With no maximum the value is not clamped, and the fraction is.
    const Case cases[] = {
        {100.0f, 50.0f, 50.0f, 0.4f}, {100.0f, 150.0f, 100.0f, 0.8f}, {100.0f, -3.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        bar->Setup(c.max, c.value);
        EXPECT_FLOAT_EQ(bar->current, c.shown) << c.value;
        EXPECT_FLOAT_EQ(bar->slider->value(), c.slider) << c.value;
    }
    // A negative maximum is ignored, so the one from the last case stays.
    bar->SetMax(-5.0f);
    EXPECT_FLOAT_EQ(bar->max, 100.0f);
    bar->max = 0.0f;
    bar->SetCurrent(150.0f);
    EXPECT_FLOAT_EQ(bar->current, 150.0f);
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.8f);
    EXPECT_EQ(bar->fillImage->color(), bar->BarColor);
}

TEST_F(StatBar, AChangeWhileTheBarIsHiddenBlinksWhenItIsShown) {
    const Ref<Bar> bar = MakeBar(true);
    ASSERT_TRUE(bar->blinkingImage);
    // The bar is visible, so the blink plays at once and nothing is put off.
    bar->OnChanged(-10.0f);
    EXPECT_FALSE(bar->delayedBlink);
    // The blink takes the colour with no opacity; its animation brings the opacity up.
    EXPECT_EQ(bar->blinkingImage->color(), Color(0.2f, 0.4f, 0.6f, 0.0f));

    bar->gameObject().SetActive(false);
    // A hidden bar only remembers that it has to blink. Showing it again plays the blink in red
    // and clears the flag.
    bar->BlinkRed();
    EXPECT_TRUE(bar->delayedBlink);
    bar->gameObject().SetActive(true);
    EXPECT_FALSE(bar->delayedBlink);
    EXPECT_EQ(bar->blinkingImage->color(), Color(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(StatBar, ABarWithoutASliderTurnsOff) {
    // The bar looks for its slider as soon as it is added to an active object, so it is already
    // off without a frame being run.
    const Ref<Bar> lone = GameObject::Create("Lone")->AddComponent<Bar>();
    EXPECT_FALSE(lone->enabled());
}

TEST(StatText, ShowsAWholeNumber) {
    engine::Engine engine;
    const auto object = engine::ui::RectTransform::Create("Number");
    object->gameObject().AddComponent<engine::ui::Text>();
    const Ref<Number> text = object->gameObject().AddComponent<Number>();
    // 42.6 shows as 43, so the value is rounded; truncation would give 42.
    text->Setup(100.0f, 42.6f);
    EXPECT_EQ(text->text->text(), "43");
}

}  // namespace
