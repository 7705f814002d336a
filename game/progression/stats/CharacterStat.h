#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/scheduling/SlowUpdateProc.h"

namespace Game::Character::Stats {

class CharacterStatDisplay;

// A bounded value that may regenerate: health, stamina, a vehicle's health. Its owner ticks it once per
// physics step. An attached display shows it: at once on every change, and at most once a second while
// it regenerates.
class CharacterStat {
public:
    static constexpr float SlowUpdatePeriod = 1.0f;

    CharacterStat() = default;
    CharacterStat(std::string name, float max, float regenPerSecond, float current)
        : Name(std::move(name)), Max(max), Current(current), RegenPerSecond(regenPerSecond) {}
    // The values and the display; the regeneration step and its throttle are made again on first use.
    CharacterStat(const CharacterStat& other);
    CharacterStat& operator=(const CharacterStat& other);

    std::string Name;
    float Max = 100.0f;
    float Current = 0.0f;
    // Per second; 0 means none.
    float RegenPerSecond = 0.0f;
    // May be none.
    engine::Ref<CharacterStatDisplay> StatDisplay;

    // Full: Setup(Max, Max).
    void Setup();
    // A `max` of 0 or less keeps the maximum.
    void Setup(float current, float max);
    void DoFixedUpdate();
    // Adds a signed amount, clamped to 0..Max; the display reacts to the change (a bar blinks).
    void Change(float amount);
    // As Change, without the display's reaction.
    void SetAmount(float amount);
    void Set(float value);
    // The regeneration per physics step, fixed the first time it is not 0.
    float RegenModifier();

private:
    void RefreshDisplay() const;

    float regenStore = 0.0f;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Character::Stats
