#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// A private stream of pseudo-random numbers (xoshiro128**, seeded through splitmix64): small,
// fast and the same sequence for the same seed on every run and platform.
class RandomGenerator {
public:
    struct State {
        uint32_t s[4] = {};
        constexpr bool operator==(const State&) const = default;
    };

    constexpr explicit RandomGenerator(int seed = 0) { InitState(seed); }

    constexpr void InitState(int seed) {
        uint64_t mix = static_cast<uint64_t>(static_cast<uint32_t>(seed));
        for (int i = 0; i < 4; i += 2) {
            const uint64_t word = SplitMix64(mix);
            state_.s[i] = static_cast<uint32_t>(word);
            state_.s[i + 1] = static_cast<uint32_t>(word >> 32);
        }
    }
    constexpr const State& state() const { return state_; }
    constexpr void SetState(const State& state) { state_ = state; }

    // The next raw 32 bits.
    constexpr uint32_t NextUInt() {
        uint32_t* s = state_.s;
        const uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = RotateLeft(s[3], 11);
        return result;
    }

    // In [0, 1], both ends included.
    float value();
    // In [min, max], both ends included; the bounds may come in either order.
    float Range(float min, float max);
    // In [min, max) for min < max, in (max, min] for min > max, and min when they are equal.
    int Range(int min, int max);
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    // A rotation drawn uniformly from all rotations.
    Quaternion rotation();
    // A colour from hue, saturation, value and alpha drawn within the given ranges.
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                   float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                   float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    static constexpr uint32_t RotateLeft(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }
    static constexpr uint64_t SplitMix64(uint64_t& x) {
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound) without modulo bias.
    uint32_t Below(uint32_t bound);

    State state_;
};

}  // namespace engine
