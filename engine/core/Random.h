#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/RandomGenerator.h"

namespace engine {

// The process-wide random stream, for the main thread. Every StaticReset::ResetAll() seeds it
// with kResetSeed, so each test and each engine start sees the same sequence.
class Random {
public:
    Random() = delete;

    static constexpr int kResetSeed = 0;

    static void InitState(int seed);
    // Seeds from the seed clock, which tests can replace.
    static void InitStateFromClock();
    // Replaces the clock InitStateFromClock reads; an empty function restores the system clock.
    static void SetSeedClock(std::function<uint64_t()> clock);
    static RandomGenerator::State state();
    static void SetState(const RandomGenerator::State& state);

    // In [0, 1], both ends included.
    static float value();
    // In [min, max], both ends included.
    static float Range(float min, float max);
    // In [min, max); min when min == max.
    static int Range(int min, int max);
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine
