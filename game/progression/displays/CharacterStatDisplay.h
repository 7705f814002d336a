#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Character::Stats {

// Shows a CharacterStat: keeps the shown value and maximum, clamps them, and redraws on demand or on a
// timer. A subclass draws and reacts to changes.
class CharacterStatDisplay : public engine::Behaviour {
public:
    float current = 0.0f;
    float max = 100.0f;
    // Redraw every SlowUpdateRate seconds (game time), the first time after one period.
    bool DoSlowUpdate = false;
    float SlowUpdateRate = 0.5f;

    // A `max` of 0 or less keeps the maximum.
    void Setup(float max, float current);
    // Clamped to 0..max while max is above 0.
    void SetCurrent(float value);
    // Ignored unless above 0.
    void SetMax(float value);
    void SlowUpdate();

    virtual void UpdateDisplayValue() = 0;
    // The shown stat changed by `amount`.
    virtual void OnChanged(float amount) = 0;

    void Awake() override;

protected:
    CharacterStatDisplay();
    CharacterStatDisplay(const CharacterStatDisplay& other);
};

}  // namespace Game::Character::Stats
