/*
 * Keeps one multiplier per damage type and combines whole sets of them. Set, Add and Sub change
 * the limits first and then pass each entry through SetValue, which clamps to those new limits.
 * The operators build on an empty result, so their operands stay unchanged and the result holds
 * one entry per type.
 */
#include "game/character/damage/Defence.h"

#include <algorithm>

void Defence::Init(int32_t capacity) {
    // A negative capacity cast to size_t would become a huge request, which reserve answers by
    // throwing.
    if (capacity > 0)
        defencePrimitives.reserve(static_cast<size_t>(capacity));
}

float Defence::GetValue(DamageType type) const {
    const auto found =
        std::find_if(defencePrimitives.rbegin(), defencePrimitives.rend(),
                     [type](const Defence::DefencePrimitive& p) { return p.DamageType == type; });
    return found == defencePrimitives.rend() ? 0.0f : found->DefenceMultiplier;
}

// With crossed limits each value ends at MaxLimit: for a minimum of 2 and a maximum of 1, 0.5 is
// raised to 2 and then cut to 1.
void Defence::SetValue(DamageType type, float value) {
    // Limits that Add or Sub have crossed (MinLimit above MaxLimit) must not reach std::clamp.
    const float clamped = std::min(std::max(value, MinLimit), MaxLimit);
    const auto found =
        std::find_if(defencePrimitives.begin(), defencePrimitives.end(),
                     [type](const Defence::DefencePrimitive& p) { return p.DamageType == type; });
    if (found == defencePrimitives.end())
        defencePrimitives.emplace_back(type, clamped);
    else
        found->DefenceMultiplier = clamped;
}

void Defence::Set(const Defence& other) {
    MinLimit = other.MinLimit;
    MaxLimit = other.MaxLimit;
    for (const Defence::DefencePrimitive& entry : other.defencePrimitives)
        SetValue(entry.DamageType, entry.DefenceMultiplier);
}

// Two defences with limits 0 to 1 give 0 to 2, so 0.7 + 0.6 stays 1.3 instead of being cut to 1.
void Defence::Add(const Defence& other) {
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    for (const Defence::DefencePrimitive& entry : other.defencePrimitives)
        SetValue(entry.DamageType, GetValue(entry.DamageType) + entry.DefenceMultiplier);
}

void Defence::Sub(const Defence& other) {
    // The limits add here too: a difference of two defences may range as wide as their sum.
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    for (const Defence::DefencePrimitive& entry : other.defencePrimitives)
        SetValue(entry.DamageType, GetValue(entry.DamageType) - entry.DefenceMultiplier);
}

Defence operator+(const Defence& a, const Defence& b) {
    Defence result;
    result.Set(a);
    result.Add(b);
    return result;
}

Defence operator-(const Defence& a, const Defence& b) {
    Defence result;
    result.Set(a);
    result.Sub(b);
    return result;
}

// The factor scales the entries but not the limits: 0.6 times 2 ends at 1 when MaxLimit is 1.
Defence operator*(const Defence& a, float factor) {
    Defence result;
    result.Set(a);
    for (size_t i = 0; i < result.defencePrimitives.size(); ++i) {
        const DamageType type = result.defencePrimitives[i].DamageType;
        result.SetValue(type, result.GetValue(type) * factor);
    }
    return result;
}
