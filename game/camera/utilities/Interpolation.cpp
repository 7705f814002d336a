/*
 * Evaluates the longer blend curves in closed form, keeping no state. The two four-point curves
 * run between their middle points and use the outer ones only to shape the slope.
 */
#include "game/camera/utilities/Interpolation.h"

#include <cmath>

namespace Game::Character::Utils {

using engine::Vector3;

Vector3 Interpolation::Cubic(const Vector3& y0, const Vector3& y1, const Vector3& y2, const Vector3& y3,
                             float t) {
    const Vector3 a0 = y3 - y2 - y0 + y1;
    const Vector3 a1 = y0 - y1 - a0;
    const Vector3 a2 = y2 - y0;
    const Vector3 a3 = y1;
    return a0 * (t * t * t) + a1 * (t * t) + a2 * t + a3;
}

// Leaves p1 with slope (p2 - p0) / 2, half the slope that Cubic has there.
Vector3 Interpolation::CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                  float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Two cubic halves meet at d / 2, and d must not be zero. With b = 10, c = 4, d = 2, t = 0.5 gives
// 10.25, t = 1 gives 12 and t = 2 gives 14.
float Interpolation::EaseInOutCubic(float t, float b, float c, float d) {
    const float x = t / (d / 2.0f);
    if (x < 1.0f)
        return c / 2.0f * x * x * x + b;
    const float y = x - 2.0f;
    return c / 2.0f * (y * y * y + 2.0f) + b;
}

// The weight is t to the power n, for positive t: t = 0.5 with n = 2 weighs b by 0.25.
float Interpolation::LerpExpN(float a, float b, float t, float n) {
    const float w = std::exp(std::log(t) * n);
    return a * (1.0f - w) + b * w;
}

}  // namespace Game::Character::Utils
