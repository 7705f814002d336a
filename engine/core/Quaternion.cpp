/*
 * Builds rotations from angles, axes and directions, blends between them, and reads them back as
 * angles. A quaternion and its negation are the same rotation, so comparing and blending account
 * for the sign of the dot product. Slerp, SlerpUnclamped and RotateTowards share one path,
 * SpanBetween followed by SlerpAlong, which falls back to LerpUnclamped for nearly equal
 * rotations.
 */
#include "engine/core/Quaternion.h"

namespace engine {
namespace {

// Below this the two rotations are closer than acos of a float can tell apart.
constexpr float kSameRotationDot = 1.0f - 1e-6f;

// Atan2 can return negative angles; -30 becomes 330 here.
float WrapDegrees(float degrees) {
    return Mathf::Repeat(degrees, 360.0f);
}

// The rotation whose matrix has the unit columns right, up and forward.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // The trace equals 4w² - 1, so a positive one means w is large enough to divide by. Otherwise
    // the branches solve for the largest of x, y and z first, keeping s well above zero. The
    // identity basis has trace 3, giving s = 4 and w = 1.
    const float trace = right.x + up.y + forward.z;
    if (trace > 0.0f) {
        const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        return {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
    }
    if (right.x > up.y && right.x > forward.z) {
        const float s = Mathf::Sqrt(1.0f + right.x - up.y - forward.z) * 2.0f;
        return {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    }
    if (up.y > forward.z) {
        const float s = Mathf::Sqrt(1.0f + up.y - right.x - forward.z) * 2.0f;
        return {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    }
    const float s = Mathf::Sqrt(1.0f + forward.z - right.x - up.y) * 2.0f;
    return {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion pitch{Mathf::Sin(hx), 0.0f, 0.0f, Mathf::Cos(hx)};
    const Quaternion yaw{0.0f, Mathf::Sin(hy), 0.0f, Mathf::Cos(hy)};
    const Quaternion roll{0.0f, 0.0f, Mathf::Sin(hz), Mathf::Cos(hz)};
    // The rightmost factor acts first, so roll is applied before pitch and yaw. eulerAngles
    // decomposes this same order, so the two must change together.
    return yaw * pitch * roll;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 unit = axis.normalized();
    if (unit.sqrMagnitude() == 0.0f) {
        return identity();
    }
    // A quaternion holds half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const Vector3 v = unit * Mathf::Sin(half);
    return {v.x, v.y, v.z, Mathf::Cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const Vector3 r = Vector3::Cross(upwards, f).normalized();
    // upwards is zero or parallel to f, so it cannot fix the roll.
    if (r.sqrMagnitude() == 0.0f) {
        return FromToRotation(Vector3::forward(), f);
    }
    return Normalize(FromBasis(r, Vector3::Cross(f, r), f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float cosine = Vector3::Dot(a, b);
    if (cosine > kSameRotationDot) {
        return identity();
    }
    if (cosine < -kSameRotationDot) {
        // Opposite directions: half a turn about any axis perpendicular to from.
        const Vector3 helper = Mathf::Abs(a.x) < 0.9f ? Vector3::right() : Vector3::up();
        // The helper changes to up once |a.x| reaches 0.9, which keeps the cross product well away
        // from zero length.
        return AngleAxis(180.0f, Vector3::Cross(a, helper));
    }
    const Vector3 axis = Vector3::Cross(a, b);
    // The axis has length sin(angle) and w is 1 + cos(angle), the same ratio as the half angle's
    // sine to its cosine, so normalising is enough. At 90 degrees both are 1 and become 0.707; at
    // 180 both vanish, hence the branch above.
    return Normalize({axis.x, axis.y, axis.z, 1.0f + cosine});
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    const float sqrLength = Dot(rotation, rotation);
    // Dividing by the squared length also inverts non-unit input: (0, 0, 0, 2) gives w = 0.5. A
    // zero quaternion stays zero.
    const float scale = sqrLength > 0.0f ? 1.0f / sqrLength : 0.0f;
    return {-rotation.x * scale, -rotation.y * scale, -rotation.z * scale, rotation.w * scale};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Min keeps rounding from pushing Acos past 1. The dot is the cosine of half the angle, hence
    // the doubling below.
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > kSameRotationDot ? 0.0f : Mathf::Acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpAlong(a, SpanBetween(a, b), t);
}

SlerpSpan Quaternion::SpanBetween(const Quaternion& a, const Quaternion& b) {
    SlerpSpan span;
    float cosine = Dot(a, b);
    span.end = b;
    if (cosine < 0.0f) {
        cosine = -cosine;
        span.end = {-b.x, -b.y, -b.z, -b.w};
    }
    // angle and sine stay 0 when this is set, so SlerpAlong must test it before dividing.
    span.nearly = cosine > kSameRotationDot;
    if (!span.nearly) {
        span.angle = Mathf::Acos(cosine);
        span.sine = Mathf::Sin(span.angle);
    }
    return span;
}

Quaternion Quaternion::SlerpAlong(const Quaternion& a, const SlerpSpan& span, float t) {
    const Quaternion& end = span.end;
    if (span.nearly) {
        return LerpUnclamped(a, end, t);
    }
    // The weights are 1 and 0 at t = 0 and swap at t = 1. For rotations 90 degrees apart,
    // span.angle is 45 degrees and both are about 0.541 at t = 0.5.
    const float wa = Mathf::Sin((1.0f - t) * span.angle) / span.sine;
    const float wb = Mathf::Sin(t * span.angle) / span.sine;
    return Normalize(
        {a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle reads 0 below about 0.16 degrees, so this lands exactly on the target and avoids
    // dividing by zero.
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // m10 and m11 are cos(pitch) times the sine and cosine of roll, so this is not negative and
    // pitch stays within -90 to 90 before wrapping.
    const float cosPitch = Mathf::Sqrt(m10 * m10 + m11 * m11);
    const float pitch = Mathf::Atan2(-m12, cosPitch);
    if (cosPitch > 1e-5f) {
        const float yaw = Mathf::Atan2(m02, m22);
        const float roll = Mathf::Atan2(m10, m11);
        return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
                WrapDegrees(roll * Mathf::Rad2Deg)};
    }
    // Looking straight up or down only the sum or difference of yaw and roll is defined: put it all in yaw.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // With roll taken as 0, m20 is -sin(yaw) and m00 is cos(yaw).
    const float yaw = Mathf::Atan2(-m20, m00);
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg), 0.0f};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * Mathf::Acos(w) * Mathf::Rad2Deg;
    // The sine of the half angle: w = 0.5 gives 120 degrees and a sine of 0.866.
    const float sine = Mathf::Sqrt(1.0f - w * w);
    if (sine < 1e-6f) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3{q.x, q.y, q.z} / sine;
}

}  // namespace engine
