#pragma once

// A sphere against a box where either is a trigger. A trigger's reports carry no points, yet Bullet's
// general convex pair would run its distance search, and for a box deep inside a sight sphere its
// penetration search too, every step. The closest points of a sphere and a box have a closed form:
// this finds them as the general pair would (the box's corners rounded by its margin) and hands them
// to the same manifold, so the pair is in touch on exactly the steps it was before.

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine::physics::internal {

class SphereBoxTriggerAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    // The closest points of a sphere and a box as the general convex pair reports them: the normal on
    // the second object points at the first, the point lies on the second, and the distance is
    // negative in penetration.
    struct Closest {
        btVector3 normalOnB;
        btVector3 pointOnB;
        btScalar distance = 0;
    };
    static Closest Between(const btSphereShape& sphere, const btTransform& spherePose, const btBoxShape& box,
                           const btTransform& boxPose, bool sphereFirst);

    // Chooses this pair for a sphere and a box when either object has no contact response, and the
    // configuration's own algorithm otherwise.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc& solid) : m_solid(solid) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionAlgorithmCreateFunc& m_solid;
    };

    SphereBoxTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                              const btCollisionObjectWrapper* body1);
    ~SphereBoxTriggerAlgorithm() override;
    SphereBoxTriggerAlgorithm(const SphereBoxTriggerAlgorithm&) = delete;
    SphereBoxTriggerAlgorithm& operator=(const SphereBoxTriggerAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    btPersistentManifold* m_manifold = nullptr;
    bool m_ownManifold = false;
};

}  // namespace engine::physics::internal
