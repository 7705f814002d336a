/*
 * Implements the longer Vector3 operations. Those that also exist for Vector2 go to the shared
 * templates, while projection and turning are done here. RotateTowards and SlerpUnclamped split a
 * vector into length and unit direction, turn the direction through TurnTowards and scale it back,
 * with separate paths for directions that are missing, parallel or opposite.
 */
#include "engine/core/Vector3.h"

#include "engine/core/Quaternion.h"
#include "engine/core/VectorTemplates.h"

namespace engine {
namespace {

// Directions closer than this to parallel are treated as parallel.
constexpr float kParallelDot = 1.0f - 1e-6f;

// Any unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    // The helper must not be near parallel to n, or the cross product would vanish. When |n.x| is
    // at least 0.9, |n.y| is at most about 0.44, so up is far enough away.
    const Vector3 helper = Mathf::Abs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(n, helper).normalized();
}

// Rotates the unit vector from by the given angle (radians) towards the unit vector to.
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float cosine, float radians) {
    // Opposite vectors have a cross product near zero and so give no axis. Any perpendicular axis
    // serves for a half turn.
    const Vector3 axis =
        cosine < -kParallelDot ? AnyPerpendicular(from) : Vector3::Cross(from, to).normalized();
    return Quaternion::AngleAxis(radians * Mathf::Rad2Deg, axis) * from;
}

}  // namespace

Vector3 Vector3::Normalize(const Vector3& v) {
    return detail::NormalizeVector(v);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return detail::MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    return detail::ClampMagnitudeVector(v, maxLength);
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) {
        return zero();
    }
    // Dividing by the squared length makes the length of onNormal irrelevant: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrLength = planeNormal.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) {
        return v;
    }
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    return detail::AngleBetweenVectors(from, to);
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.magnitude();
    const float targetLength = target.magnitude();
    // A vector this short has no usable direction and would make the divisions below unstable, so
    // the move is a straight line.
    if (currentLength <= 1e-5f || targetLength <= 1e-5f) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 from = current / currentLength;
    const Vector3 to = target / targetLength;
    const float cosine = Dot(from, to);
    // Nearly parallel directions define no turning axis, and the angle left is negligible.
    if (cosine > kParallelDot) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    // Rounding can push the dot product of unit vectors just past 1 or -1, where the arc cosine is
    // undefined.
    const float angle = Mathf::Acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    // The smaller angle stops the turn at target: at 90 degrees apart, a limit of 2 radians still
    // turns only about 1.57.
    const Vector3 direction = TurnTowards(from, to, cosine, Mathf::Min(maxRadiansDelta, angle));
    return direction * Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    if (lengthA <= 1e-5f || lengthB <= 1e-5f) {
        return LerpUnclamped(a, b, t);
    }
    const Vector3 from = a / lengthA;
    const Vector3 to = b / lengthB;
    const float cosine = Dot(from, to);
    const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    if (cosine > kParallelDot) {
        // A blend of two unit vectors is not quite unit length, so it is normalized before the
        // interpolated length is applied.
        return Normalize(LerpUnclamped(from, to, t)) * length;
    }
    const float angle = Mathf::Acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    // t is not limited, so t = 2 turns twice the angle, past b.
    return TurnTowards(from, to, cosine, angle * t) * length;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    // normal comes first because the tangent is projected against it.
    normal.Normalize();
    tangent = ProjectOnPlane(tangent, normal).normalized();
    // A tangent that was zero or parallel to normal normalizes to exactly zero, so the exact
    // comparison finds it and a perpendicular replaces it.
    if (tangent.sqrMagnitude() == 0.0f) {
        tangent = AnyPerpendicular(normal);
    }
}

}  // namespace engine
