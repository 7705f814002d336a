/*
 * Supplies scalar maths for game code: wrapping, angles in degrees, damped movement, rounding,
 * powers of two and gradient noise. The functions build on each other: Repeat carries PingPong,
 * the angle helpers and the noise lattice, and SaturatingToInt carries the conversions from float
 * to int. Nothing is remembered between calls; the damping functions update a velocity that the
 * caller must keep and pass in again.
 */
#include "engine/core/Mathf.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace engine {
namespace {

template <typename T>
T MinOf(std::initializer_list<T> values) {
    // std::min on an empty list is undefined, so an empty list gives 0.
    return values.size() == 0 ? T{} : std::min(values);
}

template <typename T>
T MaxOf(std::initializer_list<T> values) {
    return values.size() == 0 ? T{} : std::max(values);
}

// A fixed shuffle of 0..255, repeated once so that lookups of index + 1 need no wrap.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) {
        base[i] = static_cast<uint8_t>(i);
    }
    uint32_t state = 0x9E3779B9u;
    // A Fisher-Yates shuffle driven by a fixed starting state and evaluated at compile time, so
    // the noise is the same in every run.
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
        const uint8_t swapped = base[i];
        base[i] = base[j];
        base[j] = swapped;
    }
    std::array<uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i) {
        table[i] = base[i & 255];
    }
    return table;
}

constexpr std::array<uint8_t, 512> kPermutation = MakePermutation();

float Fade(float t) {
    // Rises from 0 to 1 with zero slope and curvature at both ends, so neighbouring noise cells
    // join without visible seams.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float Mathf::Min(std::initializer_list<float> values) {
    return MinOf(values);
}
int Mathf::Min(std::initializer_list<int> values) {
    return MinOf(values);
}
float Mathf::Max(std::initializer_list<float> values) {
    return MaxOf(values);
}
int Mathf::Max(std::initializer_list<int> values) {
    return MaxOf(values);
}

float Mathf::Repeat(float t, float length) {
    // Rounding down makes a negative t wrap upwards: Repeat(-30, 360) is -30 + 360 = 330.
    const float wrapped = t - std::floor(t / length) * length;
    // A tiny negative t wraps to length itself after rounding; that is the same place as 0.
    return wrapped >= length ? 0.0f : Max(wrapped, 0.0f);
}

float Mathf::PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    // PingPong(5, 3) wraps 5 within 6, then gives 3 - |5 - 3| = 1.
    return length - Abs(wrapped - length);
}

float Mathf::DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    // The result lies above -180 and up to 180, the shorter way round: 350 to 10 gives 20, and 10
    // to 350 gives 340 - 360 = -20.
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // The result is not wrapped: from 350 towards 10 with a maxDelta of 15 it is 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime <= 0.0f) {
        return current;
    }
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x). It stays between 0 and 1 for positive x, so a long frame
    // damps more instead of making the motion diverge.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // The speed limit is applied as a limit on distance: the spring aims at `reachable`, at most
    // this far from current, and not at a distant target.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float reachable = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    const float output = reachable + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0.0f) == (output > target)) {
        currentVelocity = 0.0f;
        return target;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::Round(float f) {
    const float below = std::floor(f);
    // Exact for every float: f and its floor share the exponent range.
    const float fraction = f - below;
    if (fraction < 0.5f) {
        return below;
    }
    if (fraction > 0.5f) {
        return below + 1.0f;
    }
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

float Mathf::RoundHalfTowardZero(float f, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::abs(static_cast<double>(f)) * scale;
    // Only a fraction above one half rounds up: 2.5 gives 2, 2.6 gives 3. Working on the magnitude
    // and restoring the sign makes -2.5 give -2.
    const double rounded = std::ceil(scaled - 0.5);
    return static_cast<float>(std::copysign(rounded / scale, static_cast<double>(f)));
}

int Mathf::SaturatingToInt(float f) {
    if (std::isnan(f)) {
        return 0;
    }
    // Casting an out-of-range float to int is undefined, so the limits are tested first. The bound
    // is 2^31 because a float cannot hold INT_MAX exactly.
    if (f >= 2147483648.0f) {
        return INT_MAX;
    }
    if (f <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(f);
}

int Mathf::RoundToInt(float f) {
    return SaturatingToInt(Round(f));
}
int Mathf::FloorToInt(float f) {
    return SaturatingToInt(std::floor(f));
}
int Mathf::CeilToInt(float f) {
    return SaturatingToInt(std::ceil(f));
}

int Mathf::NextPowerOfTwo(int value) {
    constexpr int kLargest = 1 << 30;
    // The next power, 2^31, does not fit an int, so larger values get 2^30. Values of 1 or less
    // give 1.
    if (value >= kLargest) {
        return kLargest;
    }
    int power = 1;
    while (power < value) {
        power <<= 1;
    }
    return power;
}

int Mathf::ClosestPowerOfTwo(int value) {
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    // Ties go up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4.
    if (previous > 0 && value - previous < next - value) {
        return previous;
    }
    return next;
}

float Mathf::Gamma(float value, float absmax, float gamma) {
    const float magnitude = Abs(value);
    // Magnitudes above absmax pass through unchanged. Below it the curve works on the magnitude
    // and the sign is put back: Gamma(-0.5, 1, 2) is -0.25.
    if (magnitude > absmax) {
        return value;
    }
    const float result = Pow(magnitude / absmax, gamma) * absmax;
    return value < 0.0f ? -result : result;
}

float Mathf::PerlinNoise(float x, float y) {
    const float cellX = std::floor(x);
    const float cellY = std::floor(y);
    // Only the lattice index modulo 256 matters, which keeps huge coordinates in range.
    const int xi = SaturatingToInt(Repeat(cellX, 256.0f)) & 255;
    const int yi = SaturatingToInt(Repeat(cellY, 256.0f)) & 255;
    const float fx = x - cellX;
    const float fy = y - cellY;
    const float u = Fade(fx);
    const float v = Fade(fy);
    const auto& p = kPermutation;
    // Hashes the cell's four corners. The largest index is 255 + 255 + 1 = 511, the table's last
    // entry.
    const int aa = p[p[xi] + yi];
    const int ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi];
    const int bb = p[p[xi + 1] + yi + 1];
    // Each gradient takes the offset from its own corner. At whole coordinates the offset and both
    // weights are 0, so the noise there is exactly 0.5.
    const float bottom = LerpUnclamped(Gradient(aa, fx, fy), Gradient(ba, fx - 1.0f, fy), u);
    const float top = LerpUnclamped(Gradient(ab, fx, fy - 1.0f), Gradient(bb, fx - 1.0f, fy - 1.0f), u);
    return Clamp01(0.5f + 0.5f * LerpUnclamped(bottom, top, v));
}

}  // namespace engine
