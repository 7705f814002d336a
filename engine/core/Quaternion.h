#pragma once

#include "engine/core/Vector3.h"

namespace engine {

struct SlerpSpan;

// A rotation. Angles are degrees. In the left-handed space a positive angle about an axis turns
// clockwise seen from the tip of the axis: AngleAxis(90, up) * forward == right.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Yaw y about world up, then pitch x, then roll z: qY(y) * qX(x) * qZ(z).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // The rotation whose forward is along forward and whose up is as close to upwards as it can be.
    // Identity for a zero forward; when up is parallel to forward, the shortest turn from world forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // The shortest rotation that turns the direction from into the direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& rotation);
    // The angle in degrees between two rotations; 0 when they are closer than a float acos resolves.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // t clamped to [0, 1]; both take the shorter way round.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // SlerpUnclamped in two halves, for a pair blended at many t (an animation's neighbouring keys):
    // what depends on the pair alone, and the blend at t from it, bit for bit SlerpUnclamped's.
    static SlerpSpan SpanBetween(const Quaternion& a, const Quaternion& b);
    static Quaternion SlerpAlong(const Quaternion& a, const SlerpSpan& span, float t);
    // Normalised linear interpolation; faster than Slerp, with a varying angular speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Unit length; identity for a (nearly) zero quaternion. Inline: every pose write and every
    // world matrix normalises a rotation.
    static Quaternion Normalize(const Quaternion& q) {
        const float length = Mathf::Sqrt(Dot(q, q));
        if (length < Mathf::Epsilon) {
            return identity();
        }
        return {q.x / length, q.y / length, q.z / length, q.w / length};
    }

    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }
    // The Euler angles of Euler(x, y, z), each in [0, 360). At straight up or down the roll is 0.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    // Angle in degrees in [0, 360] and a unit axis; the axis is right for (nearly) no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // Applies b first, then this.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // Rotates the vector.
    constexpr Vector3 operator*(const Vector3& v) const {
        // v + 2w(u x v) + 2u x (u x v), with u the vector part.
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Approximate: the same rotation written with the same sign, up to float noise.
    constexpr bool operator==(const Quaternion& b) const { return Dot(*this, b) > 1.0f - 1e-6f; }
};

// Between two rotations a and b: `end` is b on a's side; `nearly` says the two are too close for the
// angle to resolve, where the spherical blend is a normalised lerp.
struct SlerpSpan {
    Quaternion end;
    float angle = 0.0f;
    float sine = 0.0f;
    bool nearly = false;
};

}  // namespace engine
