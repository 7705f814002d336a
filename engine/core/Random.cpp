/*
 * Keeps one shared generator and forwards the draws to it. Since all callers advance the same
 * state, an added draw changes the values that later callers get. ResetRandom puts back both the
 * fixed seed and the system clock, undoing InitState and SetSeedClock.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <utility>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

uint64_t SystemClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

RandomGenerator generator{Random::kResetSeed};
std::function<uint64_t()> seedClock = SystemClock;

void ResetRandom() {
    generator.InitState(Random::kResetSeed);
    seedClock = SystemClock;
}

// Defined after generator and seedClock, so both are initialised before ResetRandom is handed
// over.
const StaticResetRegistrar registrar{&ResetRandom};

}  // namespace

void Random::InitState(int seed) {
    generator.InitState(seed);
}

void Random::InitStateFromClock() {
    // For ticks 0x0000000200000005 the fold below gives 5 xor 2, so the seed is 7.
    const uint64_t ticks = seedClock();
    // Fold the whole tick count in, so that clocks differing only in high bits give different seeds.
    InitState(static_cast<int>(static_cast<uint32_t>(ticks ^ (ticks >> 32))));
}

void Random::SetSeedClock(std::function<uint64_t()> clock) {
    // Calling an empty std::function throws, so one is not stored.
    seedClock = clock ? std::move(clock) : std::function<uint64_t()>(SystemClock);
}

RandomGenerator::State Random::state() {
    return generator.state();
}
void Random::SetState(const RandomGenerator::State& state) {
    generator.SetState(state);
}

float Random::value() {
    return generator.value();
}
float Random::Range(float min, float max) {
    return generator.Range(min, max);
}
// Integer arguments pick this overload: Range(0, 1) always returns 0, while Range(0.0f, 1.0f) can
// return fractions and 1.
int Random::Range(int min, int max) {
    return generator.Range(min, max);
}
Vector3 Random::insideUnitSphere() {
    return generator.insideUnitSphere();
}
Vector2 Random::insideUnitCircle() {
    return generator.insideUnitCircle();
}
Vector3 Random::onUnitSphere() {
    return generator.onUnitSphere();
}
Quaternion Random::rotation() {
    return generator.rotation();
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    return generator.ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin,
                              alphaMax);
}

}  // namespace engine
