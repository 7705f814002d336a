/*
 * Draws a stat as a slider fill and flashes an overlay image through an animator trigger. Awake
 * finds the slider, tints the fill, finds the animator and its image, and then lets the base class
 * start its timer. Drawing and blinking return early when the piece they need was not found. A
 * blink asked for while the bar is inactive is remembered in delayedBlink and replayed by
 * OnEnable.
 */
#include "game/progression/displays/StatBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Game::Character::Stats {

bool StatBar::FindSlider() {
    if (!slider)
        slider = GetComponent<engine::ui::Slider>();
    if (slider)
        return true;
    engine::Log::Error("Can't find Slider");
    SetEnabled(false);
    return false;
}

void StatBar::Awake() {
    FindSlider();
    if (DoSetColor) {
        if (!slider || !slider->fillRect) {
            engine::Log::Error("Can't set the color because fillRect is null");
        } else {
            fillImage = slider->fillRect->gameObject().GetComponent<engine::ui::Image>();
            if (fillImage)
                fillImage->SetColor(BarColor);
            else
                engine::Log::Error("Can't set the color because can't find Image");
        }
    }
    if (!BlinkingAnimator)
        BlinkingAnimator = GetComponentInChildren<engine::anim::Animator>(true);
    if (!BlinkingAnimator) {
        engine::Log::Error("Can't find blinkingAnimator");
    } else {
        blinkingImage = BlinkingAnimator->GetComponent<engine::ui::Image>();
        if (!blinkingImage)
            engine::Log::Error("Can't find blinkingImage");
    }
    CharacterStatDisplay::Awake();
}

void StatBar::OnEnable() {
    if (!delayedBlink || !blinkingImage)
        return;
    // Cleared before the call, because Blink sets it again if the bar is still not active.
    delayedBlink = false;
    // With DoSetColor the earlier request already tinted the image, so reading its colour back
    // repeats the same blink.
    Blink(blinkingImage->color());
}

void StatBar::UpdateDisplayValue() {
    if (!slider)
        return;
    // A current of 30 with max 120 gives 0.25; a fillAmountPercent of 0.5 then sets the slider to
    // 0.125.
    dx = std::clamp(current / max, 0.0f, 1.0f);
    slider->SetValue(dx * fillAmountPercent);
}

void StatBar::OnChanged(float /*amount*/) {
    if (DoBlink)
        Blink(BarColor);
}

void StatBar::Blink(const engine::Color& blinkingColor) {
    if (!BlinkingAnimator || !blinkingImage)
        return;
    // The animation brings the opacity up.
    if (DoSetColor)
        blinkingImage->SetColor(engine::Color(blinkingColor.r, blinkingColor.g, blinkingColor.b, 0.0f));
    if (isActiveAndEnabled())
        BlinkingAnimator->SetTrigger("Blink");
    else
        delayedBlink = true;
}

void StatBar::BlinkRed() {
    Blink(engine::Color::red());
}

void StatBar::BlinkGreen() {
    Blink(engine::Color::green());
}

}  // namespace Game::Character::Stats
