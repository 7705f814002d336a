#pragma once

#include "engine/core/Vector3.h"

namespace RopeNamespace {

// A point of the rope's curve in cylindrical coordinates about the rope's forward axis.
class CPoint {
public:
    CPoint() = default;
    CPoint(float radius, float angle, float distance) : phi(angle), r(0.0f), m_z(distance) { SetR(radius); }

    float x() const;
    float y() const;
    float z() const { return m_z; }
    void SetZ(float value) { m_z = value; }
    engine::Vector3 ToVector3() const { return {x(), y(), m_z}; }

    // The same point drawn in towards the axis by `progress` (0 keeps it, 1 puts it on the axis).
    CPoint decreaseR(float progress) const { return {r * (1.0f - progress), phi, m_z}; }
    void SetR(float radius) { r = radius > 0.0f ? radius : 0.0f; }

    // Angle in radians.
    float phi = 0.0f;
    float r = 0.0f;

private:
    float m_z = 0.0f;
};

}  // namespace RopeNamespace
