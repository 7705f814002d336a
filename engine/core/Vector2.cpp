/*
 * Hands the longer Vector2 operations to the templates shared through VectorTemplates.h. Only the
 * signed angle is built here, from the unsigned Angle and a sign.
 */
#include "engine/core/Vector2.h"

#include "engine/core/VectorTemplates.h"

namespace engine {

Vector2 Vector2::Normalize(Vector2 v) {
    return detail::NormalizeVector(v);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return detail::MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return detail::ClampMagnitudeVector(v, maxLength);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return detail::AngleBetweenVectors(from, to);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The z part of a 3D cross product. From (1, 0) to (0, 1) it is 1 * 1 - 0 * 0 = 1, so a
    // counter-clockwise turn is positive.
    const float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

}  // namespace engine
