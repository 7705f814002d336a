#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/progression/displays/CharacterStatDisplay.h"

namespace Game::Character::Stats {

// A stat shown as a slider (health and stamina on the HUD) that blinks on every change: the animator's
// "Blink" trigger fades the blinking image in and out. A blink asked for while the bar is hidden plays
// when it is shown again.
class StatBar : public CharacterStatDisplay {
    ENGINE_COMPONENT(StatBar)

public:
    StatBar() = default;
    StatBar(const StatBar& other) = default;

    // Tint the fill and the blink with BarColor.
    bool DoSetColor = false;
    engine::Color BarColor = engine::Color::white();
    // The part of the slider a full value fills.
    float fillAmountPercent = 1.0f;
    engine::Ref<engine::ui::Image> fillImage;
    // The bar's own slider when not set.
    engine::Ref<engine::ui::Slider> slider;
    bool DoBlink = true;
    // Found among the children when not set.
    engine::Ref<engine::anim::Animator> BlinkingAnimator;
    engine::Ref<engine::ui::Image> blinkingImage;
    bool delayedBlink = false;
    // The fill fraction last drawn.
    float dx = 0.0f;

    void Blink(const engine::Color& blinkingColor);
    void BlinkRed();
    void BlinkGreen();

    void UpdateDisplayValue() override;
    void OnChanged(float amount) override;
    void Awake() override;
    void OnEnable() override;

private:
    bool FindSlider();
};

}  // namespace Game::Character::Stats
