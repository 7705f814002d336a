#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::physics::internal {

// Renews a collision object's box in the world's tree broadphase, as btCollisionWorld::updateSingleAabb
// does, leaving the pair cache and the broadphase's counts exactly as that would.
//
// A box that leaves its widened leaf makes the broadphase search both trees for every leaf it now
// overlaps and offer each to the pair cache. Every overlapping pair the filter accepts is already in the
// cache: each leaf that changed was searched so, and the cache drops only pairs whose leaves no longer
// overlap. So a leaf that overlapped the box's old leaf as well holds its pair already, or the filter
// refused it, and only the leaves outside the old leaf are offered, in the order of the broadphase's own
// walk. The walk still visits every overlapping leaf: the broadphase counts them, and the count decides
// how many pairs its next step looks over to drop. A large trigger that moves a little overlaps hundreds
// of leaves, of which a handful are new.
//
// The short way holds only while the filter answers every pair as it did when the pair was offered:
// `filterSteady` false takes Bullet's own search.
class BoxUpdater {
public:
    void Update(btCollisionWorld& world, btDbvtBroadphase& broadphase, btCollisionObject& object,
                bool filterSteady);

private:
    // Offers the leaves the proxy's new leaf overlaps and its old one did not; counts all it overlaps.
    void OfferEntered(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, const btDbvtVolume& before);

    static constexpr size_t kStackStart = 64;
    std::vector<const btDbvtNode*> m_stack;
};

}  // namespace engine::physics::internal
