#include "engine/render/GeometryUtility.h"

#include "engine/render/Camera.h"

namespace engine::render {
namespace {

Plane PlaneFromRow(const Vector4& row) {
    const Vector3 normal(row.x, row.y, row.z);
    const float length = normal.magnitude();
    Plane plane;
    if (length <= 0.0f) {
        return plane;
    }
    // Normalise the plane as a whole, so distance stays in world units.
    plane.normal = normal / length;
    plane.distance = row.w / length;
    return plane;
}

Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

}  // namespace

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.viewProjectionMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // A point is inside when -w <= x, y, z <= w in clip space; each inequality is a plane in world space.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    return {PlaneFromRow(Add(r3, r0)), PlaneFromRow(Sub(r3, r0)), PlaneFromRow(Add(r3, r1)),
            PlaneFromRow(Sub(r3, r1)), PlaneFromRow(Add(r3, r2)), PlaneFromRow(Sub(r3, r2))};
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The box's reach along the plane's normal, from its centre.
        const float reach = Mathf::Abs(plane.normal.x) * bounds.extents.x + Mathf::Abs(plane.normal.y) * bounds.extents.y +
                            Mathf::Abs(plane.normal.z) * bounds.extents.z;
        if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::render
