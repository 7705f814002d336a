#include "engine/physics/internal/BoxUpdater.h"

#include <emmintrin.h>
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

// The broadphase's box test, the three axes at once. A bound that is NaN compares as apart, as in the scalar
// test: such a box meets nothing. The broadphase allocates its nodes on 16 bytes, as its own tests of them
// assume, so their volumes load aligned.
inline __m128 ApartAxes(const __m128 lower, const __m128 upper, const __m128 mins, const __m128 maxs) {
    return _mm_or_ps(_mm_cmpnle_ps(lower, maxs), _mm_cmpnle_ps(mins, upper));
}

inline bool Meets(const btDbvtVolume& volume, const __m128 mins, const __m128 maxs) {
    const __m128 apart =
        ApartAxes(_mm_load_ps(volume.Mins().m_floats), _mm_load_ps(volume.Maxs().m_floats), mins, maxs);
    return (_mm_movemask_ps(apart) & 7) == 0;
}

// The same test of both children of a node, with one mask for the two: the walk makes it at every node it
// passes. Bit 0 is set when the first meets the box, bit 1 when the second does.
inline unsigned ChildrenMeeting(const btDbvtVolume& first, const btDbvtVolume& second, const __m128 mins,
                                const __m128 maxs) {
    const __m128 apartFirst =
        ApartAxes(_mm_load_ps(first.Mins().m_floats), _mm_load_ps(first.Maxs().m_floats), mins, maxs);
    const __m128 apartSecond =
        ApartAxes(_mm_load_ps(second.Mins().m_floats), _mm_load_ps(second.Maxs().m_floats), mins, maxs);
    // Each lane narrows to two bits of the mask, the unused fourth axis left out.
    const unsigned bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_packs_epi32(_mm_castps_si128(apartFirst), _mm_castps_si128(apartSecond))));
    return ((bits & 0x3Fu) == 0 ? 1u : 0u) | ((bits & 0x3F00u) == 0 ? 2u : 0u);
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
                const btDbvtNode* const first = node->childs[0];
                const btDbvtNode* const second = node->childs[1];
                const unsigned meeting = ChildrenMeeting(first->volume, second->volume, mins, maxs);
                if ((meeting & 2u) != 0) {
                    if ((meeting & 1u) != 0) {
                        stack[top++] = first;
                    }
                    node = second;
                    continue;
                }
                if (meeting != 0) {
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
