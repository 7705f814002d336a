#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

// Scalar helpers on 32-bit floats. Angles are degrees except for the trigonometric functions
// (Sin ... Atan2), which take and return radians as the C library does.
class Mathf {
public:
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive (denormal) float: the build keeps denormals, so this is a working epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // The smallest / largest of a list; 0 for an empty list.
    static float Min(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static float Max(std::initializer_list<float> values);
    static int Max(std::initializer_list<int> values);

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp along the shorter way round the circle; the result is not wrapped.
    static float LerpAngle(float a, float b, float t);
    // The shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Critically damped spring towards target. velocity carries the state between calls. A zero
    // (or negative) step returns current and leaves velocity as it is; smoothTime is at least 0.0001.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // SmoothDamp towards the target angle reached along the shorter way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    // Hermite ease between from and to, t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    // Wraps t into [0, length) for a positive length.
    static float Repeat(float t, float length);
    // Moves t back and forth between 0 and length.
    static float PingPong(float t, float length);

    // +1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // -1, 0 or +1.
    static constexpr float SignOrZero(float f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }
    // Equal within a relative tolerance of 1e-6, or within a few denormals near zero.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Nearest whole number; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
    static float Round(float f);
    // Rounds to the given number of decimals; exact halves go towards zero (0.75 -> 0.7, -0.25 -> -0.2).
    // The scaling is done in double, so a float just above a half (0.15f) rounds away from zero.
    static float RoundHalfTowardZero(float f, int decimals);
    // The integer conversions saturate at the int range and read NaN as 0.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    // In radians; multiply by Rad2Deg for degrees.
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // True for 1, 2, 4, ...; false for zero and negative values.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // The smallest power of two at least value: 1 for values up to 1, at most 2^30.
    static int NextPowerOfTwo(int value);
    // The nearer power of two; ties go up.
    static int ClosestPowerOfTwo(int value);
    // Applies a gamma curve to |value| / absmax, keeping the sign; values beyond absmax pass unchanged.
    static float Gamma(float value, float absmax, float gamma);
    // Smooth 2D gradient noise in [0, 1], 0.5 at whole coordinates, the same on every run.
    static float PerlinNoise(float x, float y);

private:
    static int SaturatingToInt(float f);
};

}  // namespace engine
