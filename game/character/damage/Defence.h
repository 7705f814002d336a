#pragma once

#include <cstdint>
#include <vector>

#include "game/character/damage/DamageType.h"

// The fraction of a hit's damage taken away, per damage type: 0 lets a hit through whole, 1 removes all of
// it. A type without an entry has the value 0. Values written through SetValue are clamped to the limits;
// values the designers enter into the list are taken as they stand.
class Defence {
public:
    struct DefencePrimitive {
        DefencePrimitive() = default;
        DefencePrimitive(::DamageType damageType, float multiplier)
            : DamageType(damageType), DefenceMultiplier(multiplier) {}

        ::DamageType DamageType = ::DamageType::Instant;
        float DefenceMultiplier = 0.0f;
    };

    std::vector<DefencePrimitive> defencePrimitives;
    float MinLimit = 0.0f;
    float MaxLimit = 1.0f;

    // Reserves room for `capacity` entries.
    void Init(int32_t capacity);

    // The last entry of the type wins when the designers listed it twice.
    float GetValue(DamageType type) const;
    // Writes the first entry of the type, or appends one.
    void SetValue(DamageType type, float value);

    // Takes the other's limits and entries; types the other lacks keep their values.
    void Set(const Defence& other);
    // Both add the other's limits, and add or subtract its entries.
    void Add(const Defence& other);
    void Sub(const Defence& other);

    friend Defence operator+(const Defence& a, const Defence& b);
    friend Defence operator-(const Defence& a, const Defence& b);
    friend Defence operator*(const Defence& a, float factor);
};
