/*
 * Holds a bounded value, changes it on request or by regeneration, and passes it to an optional
 * display. Change and SetAmount end in Set, which clamps and redraws at once. DoFixedUpdate adds
 * to Current directly and leaves the redraw to a throttled callback.
 */
#include "game/progression/stats/CharacterStat.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/progression/displays/CharacterStatDisplay.h"

namespace Game::Character::Stats {

CharacterStat::CharacterStat(const CharacterStat& other)
    : Name(other.Name),
      Max(other.Max),
      Current(other.Current),
      RegenPerSecond(other.RegenPerSecond),
      StatDisplay(other.StatDisplay) {}

CharacterStat& CharacterStat::operator=(const CharacterStat& other) {
    if (this == &other)
        return *this;
    Name = other.Name;
    Max = other.Max;
    Current = other.Current;
    RegenPerSecond = other.RegenPerSecond;
    StatDisplay = other.StatDisplay;
    // Zero means not worked out yet, so RegenModifier derives the step again from the copied rate.
    regenStore = 0.0f;
    // Its callback is bound to this stat, not to the other.
    slowUpdateProc.reset();
    return *this;
}

void CharacterStat::Setup() {
    Setup(Max, Max);
}

void CharacterStat::Setup(float current, float max) {
    if (max > 0.0f && max != Max)
        Max = max;
    Current = current;
    if (!StatDisplay)
        return;
    // The display clamps the value to its own maximum, so that has to be updated first.
    if (Max > 0.0f)
        StatDisplay->SetMax(Max);
    StatDisplay->SetCurrent(Current);
}

void CharacterStat::DoFixedUpdate() {
    const float amount = RegenModifier();
    if (amount == 0.0f)
        return;
    if (!slowUpdateProc)
        slowUpdateProc.emplace([this] { RefreshDisplay(); }, SlowUpdatePeriod);
    // A full stat returns before the callback is advanced, so it causes no periodic redraws.
    if (Current >= Max) {
        Current = Max;
        return;
    }
    // Not clamped here: an overshoot is brought back to Max on the next step.
    Current += amount;
    slowUpdateProc->ProceedOnFixedUpdate();
}

// The display is told the requested amount, not the applied one: at 90 of 100, Change(30) stops at
// 100 but OnChanged receives 30.
void CharacterStat::Change(float amount) {
    SetAmount(amount);
    if (StatDisplay)
        StatDisplay->OnChanged(amount);
}

void CharacterStat::SetAmount(float amount) {
    Set(Current + amount);
}

void CharacterStat::Set(float value) {
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow;
    // a negative Max therefore gives 0.
    Current = std::clamp(value, 0.0f, std::max(Max, 0.0f));
    RefreshDisplay();
}

float CharacterStat::RegenModifier() {
    // A rate of 5 per second with a step of 0.02 seconds stores 0.1.
    if (regenStore == 0.0f)
        regenStore = RegenPerSecond * engine::Time::fixedDeltaTime();
    return regenStore;
}

void CharacterStat::RefreshDisplay() const {
    if (StatDisplay)
        StatDisplay->SetCurrent(Current);
}

}  // namespace Game::Character::Stats
