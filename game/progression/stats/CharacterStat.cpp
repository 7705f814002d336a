#include "game/progression/stats/CharacterStat.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Game::Character::Stats {

void CharacterStat::Setup() {
    Setup(Max, Max);
}

void CharacterStat::Setup(float current, float max) {
    if (max > 0.0f && max != Max)
        Max = max;
    Current = current;
}

void CharacterStat::DoFixedUpdate() {
    const float amount = RegenModifier();
    if (amount == 0.0f)
        return;
    if (Current >= Max) {
        Current = Max;
        return;
    }
    // Not clamped here: an overshoot is brought back to Max on the next step.
    Current += amount;
}

void CharacterStat::Change(float amount) {
    SetAmount(amount);
}

void CharacterStat::SetAmount(float amount) {
    Set(Current + amount);
}

void CharacterStat::Set(float value) {
    Current = std::clamp(value, 0.0f, std::max(Max, 0.0f));
}

float CharacterStat::RegenModifier() {
    if (regenStore == 0.0f)
        regenStore = RegenPerSecond * engine::Time::fixedDeltaTime();
    return regenStore;
}

}  // namespace Game::Character::Stats
