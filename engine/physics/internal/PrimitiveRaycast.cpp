#include "engine/physics/internal/PrimitiveRaycast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::physics::internal {

namespace {

// The segment is solved in doubles: a long ray against a small sphere far from the world's origin
// loses its entry to rounding in floats.
struct Point {
    double x = 0;
    double y = 0;
    double z = 0;

    double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    Point operator+(const Point& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Point operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const Point& o) const { return x * o.x + y * o.y + z * o.z; }
};

Point Of(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btVector3 ToVector(const Point& p) {
    return {static_cast<btScalar>(p.x), static_cast<btScalar>(p.y), static_cast<btScalar>(p.z)};
}

// The segment in a shape's own frame: where it starts, and the way to its end.
struct LocalSegment {
    Point start;
    Point delta;
};

LocalSegment InFrame(const btTransform& pose, const btVector3& from, const btVector3& to) {
    const btMatrix3x3& basis = pose.getBasis();
    const Point offset = Of(from) - Of(pose.getOrigin());
    const Point delta = Of(to) - Of(from);
    LocalSegment local;
    for (int axis = 0; axis < 3; ++axis) {
        const Point column{basis[0][axis], basis[1][axis], basis[2][axis]};
        local.start[axis] = column.Dot(offset);
        local.delta[axis] = column.Dot(delta);
    }
    return local;
}

btVector3 ToWorld(const btTransform& pose, const Point& localNormal) {
    const btMatrix3x3& basis = pose.getBasis();
    Point world;
    for (int row = 0; row < 3; ++row) {
        world[row] = basis[row][0] * localNormal.x + basis[row][1] * localNormal.y + basis[row][2] * localNormal.z;
    }
    const double length = std::sqrt(world.Dot(world));
    return ToVector(world * (1.0 / length));
}

// Where a segment starting `offset` from a sphere's centre enters it; none when it starts inside or on it,
// or passes by.
std::optional<double> SphereEntry(const Point& offset, const Point& delta, double radius) {
    const double a = delta.Dot(delta);
    const double b = offset.Dot(delta);
    const double c = offset.Dot(offset) - radius * radius;
    if (c <= 0.0 || b >= 0.0) {
        return std::nullopt;
    }
    const double discriminant = b * b - a * c;
    if (discriminant < 0.0) {
        return std::nullopt;
    }
    // The nearer root, in the form that keeps its digits when the segment starts close to the sphere.
    return c / (-b + std::sqrt(discriminant));
}

struct LocalHit {
    double fraction = 0;
    Point normal;
};

// Bullet's cast gives up once the ray's point is within a centimetre of the shape before it has stepped
// along the ray: a ray that starts that close to a box, or on it, meets it from within and sees no hit.
constexpr double kBoxStartTolerance = 0.01;

std::optional<LocalHit> BoxEntry(const LocalSegment& s, const btVector3& halfExtents) {
    double startOutside = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double beyond = std::max(std::abs(s.start[axis]) - halfExtents[axis], 0.0);
        startOutside += beyond * beyond;
    }
    if (startOutside <= kBoxStartTolerance * kBoxStartTolerance) {
        return std::nullopt;
    }
    double enter = 0.0;
    double exit = 1.0;
    int entered = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const double start = s.start[axis];
        const double delta = s.delta[axis];
        const double half = halfExtents[axis];
        if (delta == 0.0) {
            if (start < -half || start > half) {
                return std::nullopt;
            }
            continue;
        }
        double near = (-half - start) / delta;
        double far = (half - start) / delta;
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            entered = axis;
        }
        exit = std::min(exit, far);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    // No face is crossed after the start.
    if (entered < 0 || enter >= 1.0) {
        return std::nullopt;
    }
    LocalHit hit;
    hit.fraction = enter;
    hit.normal[entered] = s.delta[entered] > 0.0 ? -1.0 : 1.0;
    return hit;
}

std::optional<LocalHit> CapsuleEntry(const LocalSegment& s, int up, double halfHeight, double radius) {
    Point tip;
    tip[up] = halfHeight;
    // A segment that starts within the radius of the capsule's core starts inside it.
    Point nearestOnCore;
    nearestOnCore[up] = std::clamp(s.start[up], -halfHeight, halfHeight);
    const Point fromCore = s.start - nearestOnCore;
    if (fromCore.Dot(fromCore) <= radius * radius) {
        return std::nullopt;
    }
    // The capsule is its cylinder and its two end spheres: the segment, starting outside all three,
    // enters it where it enters the first of them.
    std::optional<LocalHit> best;
    const auto consider = [&](double fraction, const Point& normal) {
        if (fraction < 1.0 && (!best || fraction < best->fraction)) {
            best = LocalHit{fraction, normal};
        }
    };
    Point side = s.start;
    side[up] = 0.0;
    Point sideDelta = s.delta;
    sideDelta[up] = 0.0;
    if (const std::optional<double> t = SphereEntry(side, sideDelta, radius)) {
        const double along = s.start[up] + *t * s.delta[up];
        if (along >= -halfHeight && along <= halfHeight) {
            consider(*t, side + sideDelta * *t);
        }
    }
    for (const Point& end : {tip, tip * -1.0}) {
        const Point offset = s.start - end;
        if (const std::optional<double> t = SphereEntry(offset, s.delta, radius)) {
            consider(*t, offset + s.delta * *t);
        }
    }
    return best;
}

}  // namespace

bool PrimitiveRaycast::IsPrimitive(int shapeType) {
    return shapeType == BOX_SHAPE_PROXYTYPE || shapeType == SPHERE_SHAPE_PROXYTYPE ||
           shapeType == CAPSULE_SHAPE_PROXYTYPE;
}

bool PrimitiveRaycast::Covers(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    if (IsPrimitive(type) || type == EMPTY_SHAPE_PROXYTYPE) {
        return true;
    }
    if (type != COMPOUND_SHAPE_PROXYTYPE) {
        return false;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!IsPrimitive(compound.getChildShape(i)->getShapeType())) {
            return false;
        }
    }
    return true;
}

std::optional<PrimitiveRaycast::Hit> PrimitiveRaycast::Cast(const btCollisionShape& shape, const btTransform& pose,
                                                            const btVector3& from, const btVector3& to) {
    std::optional<LocalHit> local;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            local = BoxEntry(InFrame(pose, from, to), static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            // The sphere needs no frame of its own; its whole radius is its margin.
            const Point offset = Of(from) - Of(pose.getOrigin());
            const Point delta = Of(to) - Of(from);
            if (const std::optional<double> t = SphereEntry(offset, delta, shape.getMargin()); t && *t < 1.0) {
                const Point normal = offset + delta * *t;
                const double length = std::sqrt(normal.Dot(normal));
                return Hit{static_cast<btScalar>(*t), ToVector(normal * (1.0 / length))};
            }
            return std::nullopt;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The capsule's core is the segment between its end spheres' centres; its radius is its margin.
            local = CapsuleEntry(InFrame(pose, from, to), capsule.getUpAxis(), capsule.getHalfHeight(),
                                 capsule.getMargin());
            break;
        }
        default:
            return std::nullopt;
    }
    if (!local) {
        return std::nullopt;
    }
    return Hit{static_cast<btScalar>(local->fraction), ToWorld(pose, local->normal)};
}

void PrimitiveRaycast::Report(const btCollisionObject& object, const Hit& hit, int childIndex,
                              btCollisionWorld::RayResultCallback& hits) {
    if (!(hit.fraction < hits.m_closestHitFraction)) {
        return;
    }
    // A compound's child is named by its index in the compound, as Bullet names it.
    btCollisionWorld::LocalShapeInfo shapeInfo{-1, childIndex};
    btCollisionWorld::LocalRayResult result(&object, childIndex >= 0 ? &shapeInfo : nullptr, hit.normal,
                                            hit.fraction);
    hits.addSingleResult(result, true);
}

void PrimitiveRaycast::Test(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                            btCollisionWorld::RayResultCallback& hits) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const int type = shape.getShapeType();
    if (IsPrimitive(type)) {
        if (const std::optional<Hit> hit = Cast(shape, object.getWorldTransform(), from, to)) {
            Report(object, *hit, -1, hits);
        }
        return;
    }
    if (type == EMPTY_SHAPE_PROXYTYPE) {
        return;
    }
    if (Covers(shape)) {
        TestCompound(from, to, object, static_cast<const btCompoundShape&>(shape), hits);
        return;
    }
    btTransform fromPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    btTransform toPose;
    toPose.setIdentity();
    toPose.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object), &shape,
                                    object.getWorldTransform(), hits);
}

void PrimitiveRaycast::TestChild(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                                 const btCompoundShape& compound, int index,
                                 btCollisionWorld::RayResultCallback& hits) {
    const btTransform pose = object.getWorldTransform() * compound.getChildTransform(index);
    if (const std::optional<Hit> hit = Cast(*compound.getChildShape(index), pose, from, to)) {
        Report(object, *hit, index, hits);
    }
}

void PrimitiveRaycast::TestCompound(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                                    const btCompoundShape& compound, btCollisionWorld::RayResultCallback& hits) {
    const btDbvt* tree = compound.getDynamicAabbTree();
    if (tree == nullptr) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            TestChild(from, to, object, compound, i, hits);
        }
        return;
    }
    // The children whose boxes the segment crosses, in the order Bullet's walk of the compound's tree
    // meets them (the second child of a node first), so that of two equally near hits the same is kept.
    // A walk never holds more nodes than the tree has leaves.
    std::array<const btDbvtNode*, 64> stack;
    if (static_cast<size_t>(compound.getNumChildShapes()) > stack.size()) {
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(&object), &compound,
                                        object.getWorldTransform(), hits);
        return;
    }
    if (tree->m_root == nullptr) {
        return;
    }
    const btTransform& pose = object.getWorldTransform();
    const btVector3 localFrom = (from - pose.getOrigin()) * pose.getBasis();
    const btVector3 localTo = (to - pose.getOrigin()) * pose.getBasis();
    btVector3 direction = localTo - localFrom;
    direction.normalize();
    btVector3 inverse;
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = direction[axis] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[axis];
    }
    const unsigned int signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
    const btScalar lambdaMax = direction.dot(localTo - localFrom);
    size_t depth = 0;
    stack[depth++] = tree->m_root;
    while (depth > 0) {
        const btDbvtNode* node = stack[--depth];
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar entry = 1.0f;
        if (!btRayAabb2(localFrom, inverse, signs, bounds, entry, 0.0f, lambdaMax)) {
            continue;
        }
        if (node->isleaf()) {
            TestChild(from, to, object, compound, node->dataAsInt, hits);
        } else {
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        }
    }
}

}  // namespace engine::physics::internal
