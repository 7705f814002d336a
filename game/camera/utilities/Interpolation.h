#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Game::Character::Utils {

// Blend curves: each moves a to b by a weight w(t), a * (1 - w) + b * w. None clamps t.
class Interpolation {
public:
    static float Lerp(float a, float b, float t) { return Blend(a, b, t); }
    static engine::Vector2 Lerp(const engine::Vector2& a, const engine::Vector2& b, float t) {
        return Blend(a, b, t);
    }
    static engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
        return Blend(a, b, t);
    }

    // Smoothstep: slow start, slow end.
    static float LerpS(float a, float b, float t) { return Blend(a, b, SWeight(t)); }
    static engine::Vector2 LerpS(const engine::Vector2& a, const engine::Vector2& b, float t) {
        return Blend(a, b, SWeight(t));
    }
    static engine::Vector3 LerpS(const engine::Vector3& a, const engine::Vector3& b, float t) {
        return Blend(a, b, SWeight(t));
    }

    // Fast start, slow end; exactly b at t = 1.
    static float LerpS2(float a, float b, float t) { return Blend(a, b, S2Weight(t)); }
    static engine::Vector2 LerpS2(const engine::Vector2& a, const engine::Vector2& b, float t) {
        return Blend(a, b, S2Weight(t));
    }
    static engine::Vector3 LerpS2(const engine::Vector3& a, const engine::Vector3& b, float t) {
        return Blend(a, b, S2Weight(t));
    }

    // Starts at b and falls to a at t = 1 with zero slope.
    static float LerpS3(float a, float b, float t) { return Blend(a, b, S3Weight(t)); }
    static engine::Vector2 LerpS3(const engine::Vector2& a, const engine::Vector2& b, float t) {
        return Blend(a, b, S3Weight(t));
    }
    static engine::Vector3 LerpS3(const engine::Vector3& a, const engine::Vector3& b, float t) {
        return Blend(a, b, S3Weight(t));
    }

    // Through y1 at t = 0 and y2 at t = 1.
    static engine::Vector3 Cubic(const engine::Vector3& y0, const engine::Vector3& y1,
                                 const engine::Vector3& y2, const engine::Vector3& y3, float t);
    // The uniform Catmull-Rom segment from p1 to p2.
    static engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1,
                                      const engine::Vector3& p2, const engine::Vector3& p3, float t);
    // Eased from b by the change c over the duration d.
    static float EaseInOutCubic(float t, float b, float c, float d);
    static float LerpExpN(float a, float b, float t, float n);

private:
    static constexpr float SWeight(float t) { return 3.0f * t * t - 2.0f * t * t * t; }
    static constexpr float S2Weight(float t) { return t + t * t - t * t * t; }
    static constexpr float S3Weight(float t) { return 1.0f - t - t * t + t * t * t; }

    template <class V>
    static V Blend(const V& a, const V& b, float w) {
        return a * (1.0f - w) + b * w;
    }
};

}  // namespace Game::Character::Utils
