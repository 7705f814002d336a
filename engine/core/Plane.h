#pragma once

#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0. The side the normal points to is the front.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    // normal is normalised; d is taken as it is.
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    // Through three points; seen from the front they wind clockwise, so the normal is (b - a) x (c - a).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);
    void Flip() { *this = flipped(); }
    Plane flipped() const { return FromParts(-normal, -distance); }

    // Signed: positive in front.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    // True in front of the plane.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // enter is the distance along the ray to the plane. False for a ray parallel to the plane
    // (enter 0) and for a plane behind the ray's origin (enter negative).
    bool Raycast(const Ray& ray, float& enter) const;

private:
    static Plane FromParts(const Vector3& unitNormal, float d) {
        Plane plane;
        plane.normal = unitNormal;
        plane.distance = d;
        return plane;
    }
};

}  // namespace engine
