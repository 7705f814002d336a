#pragma once

// A ray against the primitive shapes colliders are made of. Bullet tests a ray against any convex
// shape with its general convex cast, an iterative search that costs thousands of instructions for
// a box; a box, a sphere and a capsule have closed forms. They are taken as Bullet's cast takes them
// (a box with its margin added to its half extents and sharp corners, a sphere and a capsule with
// their radius as their margin), and report as its ray test does: the entry nearer than the
// callback's closest hit so far, the normal in world space facing the ray, a compound's children by
// their index in the order its tree gives them, and nothing for a ray that starts inside a shape or
// on or within a centimetre of a box. Where Bullet's cast errs (a ray passing within its tolerance of a
// shape counts as a hit there; on a large box it comes centimetres short or misses) this is exact.

#include <optional>

#include <btBulletCollisionCommon.h>

namespace engine::physics::internal {

class PrimitiveRaycast {
public:
    struct Hit {
        // Along the segment from its start (0) to its end (1).
        btScalar fraction = 0;
        // Unit length, in world space, facing the segment's start.
        btVector3 normal;
    };

    // Whether the shape is a box, a sphere, a capsule, a compound of those, or an empty shape.
    static bool Covers(const btCollisionShape& shape);

    // Where the segment enters one box, sphere or capsule at `pose`; none when it misses, ends before
    // the shape, or starts inside or on it (or within a centimetre of a box).
    static std::optional<Hit> Cast(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                   const btVector3& to);

    // The segment against the object, as btCollisionWorld::rayTestSingle reports it; objects whose
    // shapes are not covered are handed to it.
    static void Test(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                     btCollisionWorld::RayResultCallback& hits);

private:
    static bool IsPrimitive(int shapeType);
    static void Report(const btCollisionObject& object, const Hit& hit, int childIndex,
                       btCollisionWorld::RayResultCallback& hits);
    static void TestCompound(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                             const btCompoundShape& compound, btCollisionWorld::RayResultCallback& hits);
    static void TestChild(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                          const btCompoundShape& compound, int index, btCollisionWorld::RayResultCallback& hits);
};

}  // namespace engine::physics::internal
