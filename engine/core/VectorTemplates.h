#pragma once

#include "engine/core/Mathf.h"

// Operations that read the same for every float vector type; the vector sources instantiate them.
namespace engine::detail {

template <typename V>
V NormalizeVector(const V& v) {
    const float length = v.magnitude();
    return length > 1e-5f ? v / length : V{};
}

template <typename V>
V MoveTowardsVector(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
V ClampMagnitudeVector(const V& v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) {
        return v;
    }
    return v / Mathf::Sqrt(sqrLength) * maxLength;
}

// Degrees between two vectors; 0 when either is too short to have a direction.
template <typename V>
float AngleBetweenVectors(const V& from, const V& to) {
    const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

// The vector form of Mathf::SmoothDamp: the speed limit applies to the length of the change and
// the overshoot test to the direction of travel.
template <typename V>
V SmoothDampVector(const V& current, const V& target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    if (deltaTime <= 0.0f) {
        return current;
    }
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V change = ClampMagnitudeVector(current - target, maxSpeed * smoothTime);
    const V reachable = current - change;
    const V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    const V output = reachable + (change + temp) * decay;
    if (V::Dot(target - current, output - target) > 0.0f) {
        currentVelocity = V{};
        return target;
    }
    return output;
}

}  // namespace engine::detail
