#include "engine/physics/internal/PrimitiveRaycast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine::physics::test {
namespace {

using internal::PrimitiveRaycast;

// Every result a ray test reports, in order; keeping only the nearer ones as a nearest-hit query does,
// or all of them.
struct Recorder final : btCollisionWorld::RayResultCallback {
    struct Entry {
        int child = -1;
        btScalar fraction = 0;
        btVector3 normal;
    };
    explicit Recorder(bool nearestOnly) : nearestOnly(nearestOnly) {}
    bool nearestOnly;
    std::vector<Entry> entries;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        EXPECT_TRUE(normalInWorldSpace);
        entries.push_back({result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1,
                           result.m_hitFraction, result.m_hitNormalLocal});
        if (nearestOnly) {
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

struct Segment {
    btVector3 from;
    btVector3 to;
};

Recorder Library(const btCollisionObject& object, const Segment& s, bool nearestOnly) {
    Recorder hits(nearestOnly);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), s.from),
                                    btTransform(btQuaternion::getIdentity(), s.to),
                                    const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                    object.getWorldTransform(), hits);
    return hits;
}

Recorder Ours(const btCollisionObject& object, const Segment& s, bool nearestOnly) {
    Recorder hits(nearestOnly);
    PrimitiveRaycast::Test(s.from, s.to, object, hits);
    return hits;
}

// How far a point in a shape's own frame lies outside it (negative inside), and the way out of the shape
// nearest to it.
struct Surface {
    btScalar outside = 0;
    btVector3 normal;
};

Surface SurfaceAt(const btCollisionShape& shape, const btVector3& p) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 beyond = p.absolute() - half;
            const btVector3 out(std::max(beyond.x(), btScalar(0)), std::max(beyond.y(), btScalar(0)),
                                std::max(beyond.z(), btScalar(0)));
            const int face = beyond.maxAxis();
            btVector3 normal(0, 0, 0);
            normal[face] = p[face] < 0 ? -1 : 1;
            return {out.length() + std::min(beyond[face], btScalar(0)), normal};
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return {p.length() - static_cast<const btSphereShape&>(shape).getRadius(), p.normalized()};
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            btVector3 core(0, 0, 0);
            core[up] = std::clamp(p[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return {(p - core).length() - capsule.getRadius(), (p - core).normalized()};
        }
        default:
            ADD_FAILURE() << "no surface for this shape";
            return {};
    }
}

// Rounding of a point's place at this distance from the world's origin.
btScalar Rounding(const Segment& s) {
    return 2e-5f * (1.0f + s.from.length());
}

// Ours lies on the surface, with the surface's own normal; where a ray meets a box's edge exactly, either
// face's normal is right.
void ExpectOnTheSurface(const Recorder::Entry& hit, const btCollisionShape& shape, const btTransform& pose,
                        const Segment& s, bool onAnEdge) {
    const Surface at = SurfaceAt(shape, pose.invXform(s.from.lerp(s.to, hit.fraction)));
    EXPECT_NEAR(at.outside, 0.0f, Rounding(s));
    EXPECT_NEAR(hit.normal.length(), 1.0f, 1e-5f);
    EXPECT_LT(hit.normal.dot(s.to - s.from), 0.0f);
    if (!onAnEdge) {
        EXPECT_GT(hit.normal.dot(pose.getBasis() * at.normal), 0.9999f);
    }
}

// Bullet's cast steps towards the surface conservatively and stops once the ray's point is within about a
// centimetre of the shape: its point lies before the surface (a ray passing that close to an edge counts
// as a hit there), and its normal is the last direction it stepped along, which leans by some degrees on
// a curved surface or near an edge. Head on against a face it agrees to micrometres.
void ExpectCloseTo(const Recorder::Entry& library, const Recorder::Entry& ours, const btCollisionShape& shape,
                   const btTransform& pose, const Segment& s, bool onAnEdge) {
    EXPECT_EQ(ours.child, library.child);
    const btScalar length = (s.to - s.from).length();
    EXPECT_LE(library.fraction * length, ours.fraction * length + Rounding(s));
    const Surface theirs = SurfaceAt(shape, pose.invXform(s.from.lerp(s.to, library.fraction)));
    EXPECT_GE(theirs.outside, -Rounding(s));
    EXPECT_LE(theirs.outside, 0.01f);
    if (!onAnEdge && theirs.outside < 1e-3f) {
        EXPECT_GT(ours.normal.dot(library.normal), 0.95f);
    }
}

struct Shape {
    const char* name;
    std::shared_ptr<btCollisionShape> shape;
};

std::vector<Shape> Shapes() {
    auto box = [](btVector3 half, float margin, btVector3 scale) {
        auto shape = std::make_shared<btBoxShape>(half);
        shape->setMargin(margin);
        shape->setLocalScaling(scale);
        return shape;
    };
    auto scaledCapsule = std::make_shared<btCapsuleShape>(0.3f, 1.0f);
    scaledCapsule->setLocalScaling(btVector3(2.0f, 0.5f, 2.0f));
    return {
        {"box", box({1.0f, 0.5f, 2.0f}, 0.04f, {1, 1, 1})},
        {"thin box", box({0.3f, 0.02f, 0.3f}, 0.01f, {1, 1, 1})},
        {"scaled box", box({1.0f, 0.5f, 2.0f}, 0.04f, {0.5f, 2.0f, 1.0f})},
        {"sphere", std::make_shared<btSphereShape>(0.5f)},
        {"capsule", std::make_shared<btCapsuleShape>(0.3f, 1.0f)},
        {"capsule along x", std::make_shared<btCapsuleShapeX>(0.25f, 0.8f)},
        {"capsule along z", std::make_shared<btCapsuleShapeZ>(0.4f, 0.0f)},
        {"scaled capsule", scaledCapsule},
    };
}

// Rays in the shape's own frame, as multiples of the extent of its bounds in its own frame, so each
// case means the same for every shape, then moved by `beyond` in metres.
struct RayCase {
    const char* name;
    btVector3 from;
    btVector3 to;
    btVector3 beyond{0, 0, 0};
    // A box's edge.
    bool onAnEdge = false;
    // Starting closer to the surface than Bullet's tolerance, where its cast hits or misses as the shape
    // falls: ours sees no hit for a box, as Bullet's, and the hit for the round shapes.
    bool startsWithinTolerance = false;
};

const RayCase kRays[] = {
    {"head on, top", {0.1f, 3.0f, -0.2f}, {0.1f, -3.0f, -0.2f}},
    {"head on, side", {-3.0f, 0.2f, 0.1f}, {3.0f, 0.2f, 0.1f}},
    {"slanted", {2.5f, 2.0f, 1.5f}, {-1.0f, -0.5f, -0.3f}},
    {"onto an edge", {2.0f, 2.0f, 0.3f}, {0.0f, 0.0f, 0.3f}, {0, 0, 0}, true},
    {"towards a corner", {2.0f, 2.1f, 1.9f}, {0.0f, 0.0f, 0.0f}},
    {"near an edge, on the face", {0.97f, 3.0f, 0.2f}, {0.97f, -3.0f, 0.2f}},
    {"shallow, onto the top", {-1.5f, 1.2f, 0.0f}, {3.0f, 0.3f, 0.0f}},
    {"ending short of the shape", {0.0f, 3.0f, 0.0f}, {0.0f, 1.5f, 0.0f}},
    {"ending inside the shape", {0.0f, 3.0f, 0.1f}, {0.0f, 0.2f, 0.1f}},
    {"starting just above the top", {0.0f, 1.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {0.0f, 1e-3f, 0.0f}, false, true},
    {"starting inside", {0.1f, 0.1f, 0.1f}, {0.1f, 3.0f, 0.1f}},
    {"starting inside, passing out", {0.0f, 0.2f, 0.0f}, {3.0f, 0.2f, 0.0f}},
    {"starting inside, just under the top", {0.0f, 1.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {0.0f, -1e-3f, 0.0f}},
    {"narrowly missing a side", {-3.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 0.0f}, {0.0f, 0.02f, 0.0f}},
    {"narrowly missing a corner", {1.0f, 3.0f, 1.0f}, {1.0f, -3.0f, 1.0f}, {0.02f, 0.0f, 0.02f}},
    {"pointing away", {0.0f, 2.0f, 0.0f}, {0.0f, 5.0f, 0.0f}},
    {"long, from far", {-300.0f, 200.0f, 100.0f}, {300.0f, -200.0f, -100.0f}},
};

btVector3 LocalExtent(const btCollisionShape& shape) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    return (high - low) * 0.5f;
}

const btTransform kPoses[] = {
    btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.0f, 0.0f)),
    btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(5.0f, -1.0f, 2.0f)),
    btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(-40.0f, 3.0f, 250.0f)),
};

TEST(PrimitiveRaycast, ReportsWhatBulletsCastReportsForEachPrimitive) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const btVector3 extent = LocalExtent(*shape.shape);
        for (const btTransform& pose : kPoses) {
            btCollisionObject object;
            object.setCollisionShape(shape.shape.get());
            object.setWorldTransform(pose);
            for (const RayCase& ray : kRays) {
                SCOPED_TRACE(ray.name);
                const Segment s{pose(ray.from * extent + ray.beyond), pose(ray.to * extent + ray.beyond)};
                for (const bool nearestOnly : {true, false}) {
                    const Recorder ours = Ours(object, s, nearestOnly);
                    for (const Recorder::Entry& hit : ours.entries) {
                        ExpectOnTheSurface(hit, *shape.shape, pose, s, ray.onAnEdge);
                    }
                    if (ray.startsWithinTolerance) {
                        EXPECT_EQ(ours.entries.size(), shape.shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? 0u : 1u);
                        continue;
                    }
                    const Recorder library = Library(object, s, nearestOnly);
                    ASSERT_EQ(ours.entries.size(), library.entries.size());
                    for (size_t i = 0; i < ours.entries.size(); ++i) {
                        ExpectCloseTo(library.entries[i], ours.entries[i], *shape.shape, pose, s, ray.onAnEdge);
                    }
                }
            }
        }
    }
}

TEST(PrimitiveRaycast, ARayStartingOnOrJustOffABoxStartsInsideIt) {
    // Bullet's cast sees no hit for a ray that starts on a box or within a centimetre of it, as if it
    // started inside: a wheel's ray starting on the underside of a body's box passes through it. A
    // body's box, a turned one and the ground's; rays down onto the top and sideways into a side. (On a
    // box as large as the ground Bullet's cast is off by centimetres: its hits are not compared there.)
    auto box = [](btVector3 half) {
        auto shape = std::make_shared<btBoxShape>(half);
        shape->setMargin(0.04f);
        return shape;
    };
    const std::shared_ptr<btBoxShape> boxes[] = {box({1.1f, 0.35f, 1.3f}), box({250.0f, 0.5f, 250.0f})};
    struct Start {
        float above;
        bool hits;
    };
    const Start starts[] = {{-1e-3f, false}, {0.0f, false}, {1e-4f, false}, {5e-3f, false}, {9e-3f, false},
                            {0.05f, true}, {0.2f, true}};
    for (const auto& shape : boxes) {
        const btVector3 half = shape->getHalfExtentsWithMargin();
        for (const btTransform& pose : kPoses) {
            btCollisionObject object;
            object.setCollisionShape(shape.get());
            object.setWorldTransform(pose);
            for (const Start& start : starts) {
                SCOPED_TRACE(start.above);
                const Segment rays[] = {
                    {pose(btVector3(0.3f, half.y() + start.above, 0.2f)), pose(btVector3(0.3f, -half.y(), 0.2f))},
                    {pose(btVector3(half.x() + start.above, 0.1f, 0.2f)), pose(btVector3(0.0f, 0.1f, 0.2f))},
                };
                for (const Segment& s : rays) {
                    const Recorder library = Library(object, s, true);
                    const Recorder ours = Ours(object, s, true);
                    const bool ground = half.x() > 100.0f;
                    ASSERT_EQ(ours.entries.size(), start.hits ? 1u : 0u);
                    if (!start.hits) {
                        EXPECT_TRUE(library.entries.empty());
                        continue;
                    }
                    ExpectOnTheSurface(ours.entries[0], *shape, pose, s, false);
                    if (!ground) {
                        ASSERT_EQ(library.entries.size(), 1u);
                        ExpectCloseTo(library.entries[0], ours.entries[0], *shape, pose, s, false);
                    }
                }
            }
        }
    }
}

TEST(PrimitiveRaycast, FindsALargeBoxsTopWhereverTheRayComesDown) {
    // A floor slab of 30 by 4 by 200 metres: a ground check 0.1 m above its top finds it 0.1 m down
    // everywhere. (Bullet's cast, working with the slab's far corners, comes short by up to 2.5 cm here
    // and at some places sees no hit at all.)
    btBoxShape slab(btVector3(15.0f, 2.0f, 100.0f));
    slab.setMargin(0.04f);
    for (const btTransform& pose : kPoses) {
        btCollisionObject object;
        object.setCollisionShape(&slab);
        object.setWorldTransform(pose);
        for (const float x : {-14.8f, -10.0f, 0.0f, 12.5f}) {
            for (const float z : {-99.0f, -13.0f, 0.0f, 50.0f}) {
                const Segment s{pose(btVector3(x, 2.1f, z)), pose(btVector3(x, 1.6f, z))};
                const Recorder ours = Ours(object, s, true);
                ASSERT_EQ(ours.entries.size(), 1u) << x << " " << z;
                EXPECT_NEAR(ours.entries[0].fraction * 0.5f, 0.1f, 1e-5f * (1.0f + s.from.length()));
                ExpectOnTheSurface(ours.entries[0], slab, pose, s, false);
            }
        }
    }
}

TEST(PrimitiveRaycast, ReportsACompoundsChildrenInTheOrderBulletMeetsThem) {
    // A body of four colliders: a box with a sphere on top, a capsule lying beside it and a thin turned
    // box on the other side, so that rays pass through two or three of them.
    btBoxShape box(btVector3(0.5f, 0.25f, 0.5f));
    box.setMargin(0.04f);
    btSphereShape sphere(0.3f);
    btCapsuleShape capsule(0.2f, 0.6f);
    btBoxShape thin(btVector3(0.3f, 0.4f, 0.02f));
    thin.setMargin(0.01f);
    struct CompoundRay {
        Segment segment;
        size_t children;
    };
    const CompoundRay rays[] = {
        {{{0.1f, 3.0f, 0.05f}, {0.1f, -3.0f, 0.05f}}, 2},  // down through the sphere and the box
        {{{3.0f, 0.05f, 0.1f}, {-3.0f, 0.05f, 0.1f}}, 3},  // across the capsule, the box and the thin box
        {{{-3.0f, 0.1f, 0.0f}, {3.0f, 0.0f, 0.0f}}, 3},    // the same way back
        {{{0.0f, 0.8f, 0.0f}, {0.0f, -3.0f, 0.0f}}, 1},    // from inside the sphere, down into the box
        {{{0.6f, 3.0f, 0.0f}, {0.6f, -3.0f, 0.0f}}, 0},    // between the box and the capsule's end
        {{{1.2f, 0.0f, 3.0f}, {1.2f, 0.0f, 0.3f}}, 0},     // ending short of the capsule
    };
    for (const bool withTree : {true, false}) {
        SCOPED_TRACE(withTree ? "with a tree" : "without a tree");
        btCompoundShape compound(withTree);
        compound.addChildShape(btTransform::getIdentity(), &box);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.8f, 0.0f)), &sphere);
        compound.addChildShape(btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), btVector3(1.2f, 0, 0)),
                               &capsule);
        compound.addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 1.2f), btVector3(-1.2f, 0, 0)), &thin);
        ASSERT_TRUE(PrimitiveRaycast::Covers(compound));
        for (const btTransform& pose : kPoses) {
            btCollisionObject object;
            object.setCollisionShape(&compound);
            object.setWorldTransform(pose);
            for (const CompoundRay& ray : rays) {
                SCOPED_TRACE(&ray - rays);
                const Segment s{pose(ray.segment.from), pose(ray.segment.to)};
                for (const bool nearestOnly : {true, false}) {
                    const Recorder library = Library(object, s, nearestOnly);
                    const Recorder ours = Ours(object, s, nearestOnly);
                    if (!nearestOnly) {
                        EXPECT_EQ(library.entries.size(), ray.children);
                    }
                    ASSERT_EQ(ours.entries.size(), library.entries.size());
                    for (size_t i = 0; i < ours.entries.size(); ++i) {
                        const int child = ours.entries[i].child;
                        ASSERT_TRUE(child >= 0 && child < compound.getNumChildShapes());
                        const btTransform childPose = pose * compound.getChildTransform(child);
                        ExpectOnTheSurface(ours.entries[i], *compound.getChildShape(child), childPose, s, false);
                        ExpectCloseTo(library.entries[i], ours.entries[i], *compound.getChildShape(child), childPose,
                                      s, false);
                    }
                }
            }
        }
    }
}

TEST(PrimitiveRaycast, LeavesOtherShapesToBullet) {
    // A ground quad of two triangles, a cylinder, and a compound holding a box and a cylinder: ours reports
    // exactly what Bullet's own test does.
    btTriangleMesh quad;
    quad.addTriangle({-2, 0, -2}, {2, 0, -2}, {2, 0, 2});
    quad.addTriangle({-2, 0, -2}, {2, 0, 2}, {-2, 0, 2});
    btBvhTriangleMeshShape mesh(&quad, true);
    btCylinderShape cylinder(btVector3(0.5f, 1.0f, 0.5f));
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btCompoundShape compound;
    compound.addChildShape(btTransform::getIdentity(), &box);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.5f, 0)), &cylinder);
    const btCollisionShape* shapes[] = {&mesh, &cylinder, &compound};
    const Segment rays[] = {
        {{0.3f, 3.0f, 0.2f}, {0.3f, -3.0f, 0.2f}},
        {{-3.0f, 1.5f, 0.1f}, {3.0f, -0.5f, 0.1f}},
    };
    for (const btCollisionShape* shape : shapes) {
        EXPECT_FALSE(PrimitiveRaycast::Covers(*shape));
        btCollisionObject object;
        object.setCollisionShape(const_cast<btCollisionShape*>(shape));
        object.setWorldTransform(kPoses[1]);
        for (const Segment& local : rays) {
            const Segment s{kPoses[1](local.from), kPoses[1](local.to)};
            const Recorder library = Library(object, s, false);
            const Recorder ours = Ours(object, s, false);
            EXPECT_FALSE(library.entries.empty());
            ASSERT_EQ(ours.entries.size(), library.entries.size());
            for (size_t i = 0; i < ours.entries.size(); ++i) {
                EXPECT_EQ(ours.entries[i].child, library.entries[i].child);
                EXPECT_EQ(ours.entries[i].fraction, library.entries[i].fraction);
                EXPECT_EQ(ours.entries[i].normal, library.entries[i].normal);
            }
        }
    }
}

}  // namespace
}  // namespace engine::physics::test
