#include "engine/physics/internal/BoxUpdater.h"

namespace engine::physics::internal {

void BoxUpdater::Update(btCollisionWorld& world, btDbvtBroadphase& broadphase, btCollisionObject& object,
                        bool filterSteady) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!filterSteady || proxy == nullptr || proxy->leaf == nullptr || broadphase.m_deferedcollide) {
        world.updateSingleAabb(&object);
        return;
    }
    const btDbvtVolume before = proxy->leaf->volume;
    // A leaf in the resting tree that is set moves to the other tree, with a search; in the moving tree
    // it counts an update exactly when it is searched. A box too large to move is not set at all.
    const bool resting = proxy->stage == btDbvtBroadphase::STAGECOUNT;
    const unsigned updates = broadphase.m_updates_done;
    broadphase.m_deferedcollide = true;
    world.updateSingleAabb(&object);
    broadphase.m_deferedcollide = false;
    const bool searched =
        resting ? proxy->stage != btDbvtBroadphase::STAGECOUNT : broadphase.m_updates_done != updates;
    if (!searched) {
        return;
    }
    OfferEntered(broadphase, *proxy, before);
}

void BoxUpdater::OfferEntered(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, const btDbvtVolume& before) {
    const btDbvtNode* const self = proxy.leaf;
    const btDbvtVolume now = self->volume;
    btOverlappingPairCache& pairs = *broadphase.m_paircache;
    int overlapping = 0;
    // The resting tree first, then the moving one; in each, the second child before the first, as the
    // broadphase walks them.
    for (const btDbvt* tree : {&broadphase.m_sets[1], &broadphase.m_sets[0]}) {
        // Only nodes that overlap the new leaf are kept to visit.
        if (tree->m_root == nullptr || !Intersect(tree->m_root->volume, now)) {
            continue;
        }
        m_stack.clear();
        m_stack.push_back(tree->m_root);
        while (!m_stack.empty()) {
            const btDbvtNode* node = m_stack.back();
            m_stack.pop_back();
            if (node->isinternal()) {
                if (Intersect(node->childs[0]->volume, now)) {
                    m_stack.push_back(node->childs[0]);
                }
                if (Intersect(node->childs[1]->volume, now)) {
                    m_stack.push_back(node->childs[1]);
                }
            } else if (node != self) {
                ++overlapping;
                if (!Intersect(node->volume, before)) {
                    pairs.addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data), &proxy);
                }
            }
        }
    }
    broadphase.m_newpairs += overlapping;
}

}  // namespace engine::physics::internal
