/*
 * Turns the colliders of static objects into sources for a navigation mesh build. Collect filters
 * with IsStaticGeometry, has ShapeOf pick the conversion by the collider's kind, and ties each
 * result to its collider before appending it. Boxes and meshes leave scaling to the object's
 * matrix, while spheres and capsules have their sizes scaled here and get a matrix without scale.
 * A collider that yields no shape is skipped.
 */
#include "engine/nav/ColliderSourceCollector.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::nav {
namespace {

using physics::Collider;

float Axis(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Mirrored objects have negative factors, and picking the largest needs their magnitudes: (-3, 1,
// 1) must count as 3, not 1.
Vector3 AbsScale(const Transform& transform) {
    const Vector3 scale = transform.lossyScale();
    return {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
}

// A box at a point of the collider's object, turned with it but not scaled: round shapes keep their
// roundness under a scale, so their sizes are scaled by hand.
NavMeshBuildSource UprightBox(const Transform& transform, const Vector3& center, const Vector3& size) {
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Box;
    source.size = size;
    // The centre goes through the whole transform, scale included, so the box lands where the
    // collider is; the unit scale keeps the size from being scaled twice.
    source.transform = Matrix4x4::TRS(transform.TransformPoint(center), transform.rotation(), Vector3::one());
    return source;
}

NavMeshBuildSource BoxSource(const physics::BoxCollider& box) {
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Box;
    source.size = box.size;
    // The offset applies first, in the object's own space, so it is scaled and turned with the
    // object. The size stays unscaled because the matrix scales it.
    source.transform = box.transform().localToWorldMatrix() * Matrix4x4::Translate(box.center);
    return source;
}

NavMeshBuildSource SphereSource(const physics::SphereCollider& sphere) {
    const Vector3 scale = AbsScale(sphere.transform());
    // The largest factor sets the size: radius 0.5 under scale (1, 2, 3) gives a cube with sides
    // of 3.
    const float diameter = 2.0f * sphere.radius * std::max({scale.x, scale.y, scale.z});
    return UprightBox(sphere.transform(), sphere.center, Vector3::one() * diameter);
}

NavMeshBuildSource CapsuleSource(const physics::CapsuleCollider& capsule) {
    // A direction outside 0 to 2 falls to the nearest axis, so the indices below stay valid. The
    // two axes across it come from wrapping: axis 1 gives 2 and 0.
    const int axis = std::clamp(capsule.direction, 0, 2);
    const Vector3 scale = AbsScale(capsule.transform());
    const float diameter =
        2.0f * capsule.radius * std::max(Axis(scale, (axis + 1) % 3), Axis(scale, (axis + 2) % 3));
    // The length is never less than the diameter. Radius 0.5 and height 2 along y under scale (3,
    // 1, 1) give a diameter of 3, so the length rises from 2 to 3 and the box is a cube.
    const float length = std::max(capsule.height * Axis(scale, axis), diameter);
    Vector3 size = Vector3::one() * diameter;
    (axis == 0 ? size.x : axis == 1 ? size.y : size.z) = length;
    return UprightBox(capsule.transform(), capsule.center, size);
}

std::optional<NavMeshBuildSource> MeshSource(const physics::MeshCollider& mesh) {
    // A collider with no mesh assigned has no surface to offer, and the empty result makes Collect
    // pass over it.
    if (!mesh.sharedMesh) {
        return std::nullopt;
    }
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Mesh;
    source.sourceObject = mesh.sharedMesh;
    source.transform = mesh.transform().localToWorldMatrix();
    return source;
}

std::optional<NavMeshBuildSource> ShapeOf(const Collider& collider) {
    switch (collider.kind()) {
        case Collider::Kind::Box:
            return BoxSource(static_cast<const physics::BoxCollider&>(collider));
        case Collider::Kind::Sphere:
            return SphereSource(static_cast<const physics::SphereCollider&>(collider));
        case Collider::Kind::Capsule:
            return CapsuleSource(static_cast<const physics::CapsuleCollider&>(collider));
        case Collider::Kind::Mesh:
            return MeshSource(static_cast<const physics::MeshCollider&>(collider));
        case Collider::Kind::Wheel:
            return std::nullopt;
    }
    // Reached only by a value outside the listed kinds. Without a default label, compilers can
    // warn when a new kind lacks a case.
    return std::nullopt;
}

}  // namespace

void ColliderSourceCollector::Collect(std::vector<NavMeshBuildSource>& sources) {
    // Every enabled collider joins the physics world, so without one there are no colliders to look for.
    if (Engine::Instance().GetModule<physics::PhysicsWorld>() == nullptr) {
        return;
    }
    for (const Ref<Collider>& collider : Object::FindObjectsOfType<Collider>()) {
        if (!IsStaticGeometry(*collider)) {
            continue;
        }
        if (std::optional<NavMeshBuildSource> source = ShapeOf(*collider)) {
            // The shape functions leave the component unset, so it is filled in here for all
            // kinds, before the source is moved into the list.
            source->component = collider;
            sources.push_back(std::move(*source));
        }
    }
}

// A rigid body can move its colliders after the build, so one attached to a body is left out even
// when its object is marked static.
bool ColliderSourceCollector::IsStaticGeometry(const Collider& collider) {
    // Triggers are sensors: nobody stands on them, and they block nobody.
    return collider.isActiveAndEnabled() && !collider.isTrigger && collider.gameObject().isStatic() &&
           !collider.attachedRigidbody();
}

}  // namespace engine::nav
