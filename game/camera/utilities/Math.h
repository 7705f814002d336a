#pragma once

#include <array>

#include "engine/core/Plane.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::render {
class Camera;
}

namespace Game::Character::Utils {

// Angle and vector helpers of the camera. Angles are radians: a view direction is a heading rotX
// (atan2(x, z)) and an elevation rotZ (positive looking up).
class Math {
public:
    static void ToSpherical(const engine::Vector3& dir, float& rotX, float& rotZ);
    static void ToCartesian(float rotX, float rotZ, engine::Vector3& dir);
    static engine::Vector3 VectorXZ(const engine::Vector3& v);
    // Removes the roll: looks along the rotation's own forward with world up.
    static void CorrectRotationUp(engine::Quaternion& rot);
    static float Sqr(float x) { return x * x; }
    static float ExpN(float x, float n);
    static bool IsInRange(float a, float min, float max) { return min <= a && a <= max; }
    // 1 when the range is empty.
    static float NormalizeValueInRange(float a, float min, float max);
    static float DeNormalizeValueInRange(float a, float min, float max);
    // Wraps once towards [-pi, pi].
    static void ToPIRange(float& angle);
    static float ConvergeToValue(float target, float val, float timeRel, float speedPerSec);
    // The critically damped smoothing step; a zero step leaves the value and its velocity as they are.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static std::array<engine::Vector3, 4> GetNearPlanePoints(const engine::render::Camera& camera);
    static engine::Vector3 Intersection3Planes(const engine::Plane& p0, const engine::Plane& p1,
                                               const engine::Plane& p2);
};

}  // namespace Game::Character::Utils
