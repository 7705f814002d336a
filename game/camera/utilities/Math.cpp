/*
 * Converts view directions to angles and back, maps and eases single values, and finds the corners
 * of a camera's near plane. The functions are stateless; SmoothDamp's velocity lives with the
 * caller, who must pass the same variable again at each step. The corners come from intersecting
 * the near plane with pairs of side planes.
 */
#include "game/camera/utilities/Math.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"

namespace Game::Character::Utils {

using engine::Mathf;
using engine::Vector3;

// The length of dir does not matter, as both angles come from ratios. The direction (1, 0, 0)
// gives rotX = pi / 2 and rotZ = 0.
void Math::ToSpherical(const Vector3& dir, float& rotX, float& rotZ) {
    rotX = std::atan2(dir.x, dir.z);
    rotZ = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}

// The inverse of ToSpherical, but always of unit length, so the original length is lost.
void Math::ToCartesian(float rotX, float rotZ, Vector3& dir) {
    dir = Vector3(std::cos(rotZ) * std::sin(rotX), std::sin(rotZ), std::cos(rotZ) * std::cos(rotX));
}

Vector3 Math::VectorXZ(const Vector3& v) {
    return Vector3::Normalize(Vector3(v.x, 0.0f, v.z));
}

void Math::CorrectRotationUp(engine::Quaternion& rot) {
    rot = engine::Quaternion::LookRotation(rot * Vector3::forward(), Vector3::up());
}

float Math::ExpN(float x, float n) {
    return std::exp(std::log(x) * n);
}

float Math::NormalizeValueInRange(float a, float min, float max) {
    // Also keeps the division below from meeting a zero width.
    if (max <= min)
        return 1.0f;
    return (Mathf::Clamp(a, min, max) - min) / (max - min);
}

float Math::DeNormalizeValueInRange(float a, float min, float max) {
    return Mathf::Clamp01(a) * (max - min) + min;
}

// One turn at most is added or taken off, so the angle must start within 3 pi of zero to end in
// range.
void Math::ToPIRange(float& angle) {
    if (angle < -Mathf::PI)
        angle += 2.0f * Mathf::PI;
    if (angle > Mathf::PI)
        angle -= 2.0f * Mathf::PI;
}

// Moves linearly and stops at the target, given a step that is not negative: from 9 towards 10
// with a step of 2 gives 10.
float Math::ConvergeToValue(float target, float val, float timeRel, float speedPerSec) {
    const float step = timeRel * speedPerSec;
    if (val < target)
        return Mathf::Min(val + step, target);
    return Mathf::Max(val - step, target);
}

float Math::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    // The floor keeps the division for omega finite when the smooth time is zero.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; current - change below then acts as a nearer target.
    const float change = Mathf::Clamp(current - target, -maxChange, maxChange);
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    float output = (current - change) + (change + temp) * k;
    // Past the target: stop there. The velocity is zeroed rather than derived from the step, which would
    // divide by a zero step.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

Vector3 Math::Intersection3Planes(const engine::Plane& p0, const engine::Plane& p1, const engine::Plane& p2) {
    // Planes are Dot(n, p) + d = 0; the common point of three independent planes by Cramer's rule.
    const Vector3 n12 = Vector3::Cross(p1.normal, p2.normal);
    const Vector3 n20 = Vector3::Cross(p2.normal, p0.normal);
    const Vector3 n01 = Vector3::Cross(p0.normal, p1.normal);
    const float det = Vector3::Dot(p0.normal, n12);
    // Parallel or nearly parallel planes share no single point, so the origin is returned, which
    // callers cannot tell from a real crossing there.
    if (Mathf::Abs(det) < 1e-12f)
        return Vector3::zero();
    // The planes x = 2, y = 3, z = 4 have distances -2, -3, -4 and a determinant of 1, which gives
    // (2, 3, 4).
    return (n12 * -p0.distance + n20 * -p1.distance + n01 * -p2.distance) / det;
}

std::array<Vector3, 4> Math::GetNearPlanePoints(const engine::render::Camera& camera) {
    const std::array<engine::Plane, 6> planes =
        engine::render::GeometryUtility::CalculateFrustumPlanes(camera);
    const engine::Plane& left = planes[0];
    const engine::Plane& right = planes[1];
    const engine::Plane& bottom = planes[2];
    const engine::Plane& top = planes[3];
    const engine::Plane& nearPlane = planes[4];
    // The order walks round the rectangle: bottom left, top left, top right, bottom right, so
    // neighbours in the array share an edge.
    return {Intersection3Planes(nearPlane, left, bottom), Intersection3Planes(nearPlane, left, top),
            Intersection3Planes(nearPlane, right, top), Intersection3Planes(nearPlane, right, bottom)};
}

}  // namespace Game::Character::Utils
