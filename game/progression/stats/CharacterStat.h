#pragma once

#include <string>
#include <utility>

namespace Game::Character::Stats {

// A bounded value that may regenerate: health, stamina, a vehicle's health. Its owner ticks it once per
// physics step.
class CharacterStat {
public:
    static constexpr float SlowUpdatePeriod = 1.0f;

    CharacterStat() = default;
    CharacterStat(std::string name, float max, float regenPerSecond, float current)
        : Name(std::move(name)), Max(max), Current(current), RegenPerSecond(regenPerSecond) {}

    std::string Name;
    float Max = 100.0f;
    float Current = 0.0f;
    // Per second; 0 means none.
    float RegenPerSecond = 0.0f;

    // Full: Setup(Max, Max).
    void Setup();
    // A `max` of 0 or less keeps the maximum.
    void Setup(float current, float max);
    void DoFixedUpdate();
    // Adds a signed amount, clamped to 0..Max.
    void Change(float amount);
    void SetAmount(float amount);
    void Set(float value);
    // The regeneration per physics step, fixed the first time it is not 0.
    float RegenModifier();

private:
    float regenStore = 0.0f;
};

}  // namespace Game::Character::Stats
