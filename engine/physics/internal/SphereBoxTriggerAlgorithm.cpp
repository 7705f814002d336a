/*
 * Answers sphere-against-box contact for pairs where either object has no contact response, using
 * one closed-form closest-point calculation instead of an iterative search. The create function
 * decides per pair whether to build this algorithm or pass the request to the solid one it holds.
 * On each test, the algorithm makes sure it has a manifold, works out which body is the sphere,
 * and adds at most one contact point through the manifold result. A manifold it made itself is
 * also refreshed, reported and released here, while one handed in stays its giver's business.
 */
#include "engine/physics/internal/SphereBoxTriggerAlgorithm.h"

#include <new>

namespace engine::physics::internal {

namespace {

bool IsTrigger(const btCollisionObjectWrapper& body) {
    return !body.getCollisionObject()->hasContactResponse();
}

}  // namespace

// Works in the box's local frame, where clamping the centre to the core gives the nearest point.
// The poses must be free of scale, since lengths measured there are used as world distances.
SphereBoxTriggerAlgorithm::Closest SphereBoxTriggerAlgorithm::Between(const btSphereShape& sphere,
                                                                      const btTransform& spherePose,
                                                                      const btBoxShape& box,
                                                                      const btTransform& boxPose, bool sphereFirst) {
    // Both shapes are their cores grown by their margins: the sphere's centre by its radius, the box's
    // extents less the margin by the margin, which rounds its edges and corners.
    const btVector3 centre = boxPose.invXform(spherePose.getOrigin());
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    btVector3 nearest = centre;
    nearest.setMax(-half);
    nearest.setMin(half);
    btVector3 away;
    btScalar coreDistance = 0;
    const btVector3 offset = centre - nearest;
    const btScalar offsetLength = offset.length();
    // Clamping leaves a centre inside or on the core unchanged, so the offset is then exactly zero
    // and gives no direction to divide out.
    if (offsetLength > 0) {
        away = offset / offsetLength;
        coreDistance = offsetLength;
    } else {
        // The centre inside the core: the way out is through the nearest face.
        int axis = 0;
        btScalar depth = half[0] - btFabs(centre[0]);
        for (int i = 1; i < 3; ++i) {
            const btScalar faceDepth = half[i] - btFabs(centre[i]);
            // The strict comparison keeps the lowest axis on a tie, so equal depths resolve the
            // same way every time.
            if (faceDepth < depth) {
                depth = faceDepth;
                axis = i;
            }
        }
        const btScalar side = centre[axis] < 0 ? btScalar(-1) : btScalar(1);
        away = btVector3(0, 0, 0);
        away[axis] = side;
        // Until now this was the centre itself; it has to move onto the face for the contact point
        // to lie on the surface.
        nearest[axis] = side * half[axis];
        coreDistance = -depth;
    }
    const btVector3 awayWorld = boxPose.getBasis() * away;
    const btScalar radius = sphere.getRadius();
    const btScalar margin = box.getMargin();
    Closest closest;
    // With a core half extent of 0.96, a margin of 0.04 and a radius of 0.5, a centre at x = 2
    // gives 1.04 - 0.5 - 0.04 = 0.5; at x = 0.9 it gives -0.06 - 0.5 - 0.04 = -0.6.
    closest.distance = coreDistance - radius - margin;
    if (sphereFirst) {
        closest.normalOnB = awayWorld;
        closest.pointOnB = boxPose(nearest) + awayWorld * margin;
    } else {
        // The direction runs from box to sphere, so it is reversed when the sphere is the second
        // object.
        closest.normalOnB = -awayWorld;
        closest.pointOnB = spherePose.getOrigin() - awayWorld * radius;
    }
    return closest;
}

btCollisionAlgorithm* SphereBoxTriggerAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!IsTrigger(*body0) && !IsTrigger(*body1)) {
        return m_solid.CreateCollisionAlgorithm(info, body0, body1);
    }
    // The memory belongs to the dispatcher, hence placement new; it must go back there after the
    // destructor runs, not through delete.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxTriggerAlgorithm));
    return new (memory) SphereBoxTriggerAlgorithm(info, body0, body1);
}

SphereBoxTriggerAlgorithm::SphereBoxTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                     const btCollisionObjectWrapper* body0,
                                                     const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1), m_manifold(info.m_manifold) {}

SphereBoxTriggerAlgorithm::~SphereBoxTriggerAlgorithm() {
    if (m_ownManifold && m_manifold != nullptr) {
        m_dispatcher->releaseManifold(m_manifold);
    }
}

void SphereBoxTriggerAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                                 btManifoldResult* resultOut) {
    // Made on the first test, as the general pair makes it: the manifolds' order stays Bullet's own.
    if (m_manifold == nullptr) {
        m_manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        m_ownManifold = true;
    }
    // Must come before the point is added, because the result writes into this manifold.
    resultOut->setPersistentManifold(m_manifold);
    const bool sphereFirst = body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* sphere = sphereFirst ? body0 : body1;
    const btCollisionObjectWrapper* box = sphereFirst ? body1 : body0;
    const Closest closest = Between(*static_cast<const btSphereShape*>(sphere->getCollisionShape()),
                                    sphere->getWorldTransform(),
                                    *static_cast<const btBoxShape*>(box->getCollisionShape()),
                                    box->getWorldTransform(), sphereFirst);
    // The manifold keeps the point only within its breaking threshold, as it does the general pair's.
    resultOut->addContactPoint(closest.normalOnB, closest.pointOnB, closest.distance);
    if (m_ownManifold) {
        // Drops earlier points that have drifted past the breaking threshold, so a separated pair
        // does not keep a stale contact.
        resultOut->refreshContactPoints();
    }
}

btScalar SphereBoxTriggerAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                          const btDispatcherInfo&, btManifoldResult*) {
    // A trigger is not swept.
    return btScalar(1);
}

void SphereBoxTriggerAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (m_manifold != nullptr && m_ownManifold) {
        manifolds.push_back(m_manifold);
    }
}

}  // namespace engine::physics::internal
