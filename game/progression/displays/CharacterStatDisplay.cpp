/*
 * Holds a value and its maximum for a subclass to draw: the setters store the numbers, and the
 * subclass's UpdateDisplayValue puts them on screen, called from SetCurrent or from the optional
 * timer.
 */
#include "game/progression/displays/CharacterStatDisplay.h"

#include <algorithm>

namespace Game::Character::Stats {

// A copy takes the operations with the behaviour.
CharacterStatDisplay::CharacterStatDisplay() {
    RegisterOperation("SlowUpdate", &CharacterStatDisplay::SlowUpdate);
}

CharacterStatDisplay::CharacterStatDisplay(const CharacterStatDisplay& other)
    : Behaviour(other),
      current(other.current),
      max(other.max),
      DoSlowUpdate(other.DoSlowUpdate),
      SlowUpdateRate(other.SlowUpdateRate) {}

void CharacterStatDisplay::Setup(float newMax, float newCurrent) {
    // The maximum goes first because SetCurrent clamps against it: with max at 100, Setup(200,
    // 150) keeps 150, where the other order would cut it to 100.
    SetMax(newMax);
    SetCurrent(newCurrent);
}

void CharacterStatDisplay::SetCurrent(float value) {
    current = max > 0.0f ? std::clamp(value, 0.0f, max) : value;
    UpdateDisplayValue();
}

void CharacterStatDisplay::SetMax(float value) {
    if (value > 0.0f)
        max = value;
}

void CharacterStatDisplay::SlowUpdate() {
    UpdateDisplayValue();
}

void CharacterStatDisplay::Awake() {
    if (DoSlowUpdate)
        InvokeRepeating("SlowUpdate", SlowUpdateRate, SlowUpdateRate);
}

}  // namespace Game::Character::Stats
