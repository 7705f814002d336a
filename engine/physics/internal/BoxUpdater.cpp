#include "engine/physics/internal/BoxUpdater.h"

#include <xmmintrin.h>

#include <algorithm>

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

namespace {

// The broadphase's box test, the three axes at once. A bound that is NaN compares as apart, as in the
// scalar test: such a box meets nothing.
inline bool Meets(const btDbvtVolume& volume, const __m128 mins, const __m128 maxs) {
    const __m128 lower = _mm_loadu_ps(volume.Mins().m_floats);
    const __m128 upper = _mm_loadu_ps(volume.Maxs().m_floats);
    const __m128 apart = _mm_or_ps(_mm_cmpnle_ps(lower, maxs), _mm_cmpnle_ps(mins, upper));
    return (_mm_movemask_ps(apart) & 7) == 0;
}

}  // namespace

void BoxUpdater::OfferEntered(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, const btDbvtVolume& before) {
    const btDbvtNode* const self = proxy.leaf;
    const __m128 mins = _mm_loadu_ps(self->volume.Mins().m_floats);
    const __m128 maxs = _mm_loadu_ps(self->volume.Maxs().m_floats);
    const __m128 beforeMins = _mm_loadu_ps(before.Mins().m_floats);
    const __m128 beforeMaxs = _mm_loadu_ps(before.Maxs().m_floats);
    btOverlappingPairCache& pairs = *broadphase.m_paircache;
    int overlapping = 0;
    // The nodes left to visit, on a stack of its own: at most one for each level of the way down, and a
    // tree is less deep than it has leaves, so it is made large enough before the walk.
    const size_t leaves =
        static_cast<size_t>(std::max(broadphase.m_sets[0].m_leaves, broadphase.m_sets[1].m_leaves));
    if (m_stack.size() < std::max(kStackStart, leaves)) {
        m_stack.resize(std::max(kStackStart, 2 * leaves));
    }
    const btDbvtNode** const stack = m_stack.data();
    // The resting tree first, then the moving one; in each, the second child before the first, as the
    // broadphase walks them. Only nodes that overlap the new leaf are visited. The walk goes on with
    // the child it would take next from the stack without putting it there.
    for (const btDbvt* tree : {&broadphase.m_sets[1], &broadphase.m_sets[0]}) {
        if (tree->m_root == nullptr || !Meets(tree->m_root->volume, mins, maxs)) {
            continue;
        }
        const btDbvtNode* node = tree->m_root;
        size_t top = 0;
        for (;;) {
            if (node->isinternal()) {
                const btDbvtNode* first = node->childs[0];
                const btDbvtNode* second = node->childs[1];
                const bool meetsFirst = Meets(first->volume, mins, maxs);
                if (Meets(second->volume, mins, maxs)) {
                    if (meetsFirst) {
                        stack[top++] = first;
                    }
                    node = second;
                    continue;
                }
                if (meetsFirst) {
                    node = first;
                    continue;
                }
            } else if (node != self) {
                ++overlapping;
                if (!Meets(node->volume, beforeMins, beforeMaxs)) {
                    pairs.addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data), &proxy);
                }
            }
            if (top == 0) {
                break;
            }
            node = stack[--top];
        }
    }
    broadphase.m_newpairs += overlapping;
}

}  // namespace engine::physics::internal
