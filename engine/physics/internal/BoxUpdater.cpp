#include "engine/physics/internal/BoxUpdater.h"

#include <xmmintrin.h>

#include <algorithm>

namespace engine::physics::internal {

namespace {

// The broadphase's stage lists: a proxy joins at the head.
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0] != nullptr) {
        item->links[0]->links[1] = item->links[1];
    } else {
        list = item->links[1];
    }
    if (item->links[1] != nullptr) {
        item->links[1]->links[0] = item->links[0];
    }
}

void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list != nullptr) {
        list->links[0] = item;
    }
    list = item;
}

// A box whose bounds all compare (none is NaN): the broadphase's tests then answer alike however
// they were built.
bool Comparable(const btVector3& lower, const btVector3& upper) {
    const __m128 ordered = _mm_cmpord_ps(_mm_loadu_ps(lower.m_floats), _mm_loadu_ps(upper.m_floats));
    return (_mm_movemask_ps(ordered) & 7) == 7;
}

}  // namespace

void BoxUpdater::Update(btCollisionWorld& world, btDbvtBroadphase& broadphase, btCollisionObject& object,
                        bool filterSteady) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!filterSteady || proxy == nullptr || proxy->leaf == nullptr || broadphase.m_deferedcollide) {
        world.updateSingleAabb(&object);
        return;
    }
    const btDbvtVolume before = proxy->leaf->volume;
    // A body in free motion takes its swept box, one too large to move is put out of the simulation:
    // the world's own way does both, here with the search left to the walk below.
    const bool swept = world.getDispatchInfo().m_useContinuous &&
                       object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                       !object.isStaticOrKinematicObject();
    bool searched = false;
    if (swept) {
        searched = UpdateThroughWorld(world, broadphase, object, *proxy);
    } else {
        btVector3 lower;
        btVector3 upper;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), lower, upper);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        lower -= threshold;
        upper += threshold;
        const bool held = object.isStaticObject() || (upper - lower).length2() < btScalar(1e12);
        // Bounds that do not compare go the world's way: its box tests may differ from these on them.
        if (held && Comparable(lower, upper) && Comparable(before.Mins(), before.Maxs())) {
            searched = SetBox(broadphase, *proxy, lower, upper);
        } else {
            searched = UpdateThroughWorld(world, broadphase, object, *proxy);
        }
    }
    if (searched) {
        OfferEntered(broadphase, *proxy, before);
    }
}

bool BoxUpdater::UpdateThroughWorld(btCollisionWorld& world, btDbvtBroadphase& broadphase,
                                    btCollisionObject& object, const btDbvtProxy& proxy) {
    // A leaf in the resting tree that is set moves to the other tree, with a search; in the moving tree
    // it counts an update exactly when it is searched. A box too large to move is not set at all.
    const bool resting = proxy.stage == btDbvtBroadphase::STAGECOUNT;
    const unsigned updates = broadphase.m_updates_done;
    broadphase.m_deferedcollide = true;
    world.updateSingleAabb(&object);
    broadphase.m_deferedcollide = false;
    return resting ? proxy.stage != btDbvtBroadphase::STAGECOUNT : broadphase.m_updates_done != updates;
}

bool BoxUpdater::SetBox(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, const btVector3& lower,
                        const btVector3& upper) {
    btDbvtVolume box = btDbvtVolume::FromMM(lower, upper);
    bool searched = false;
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
        // From the resting tree to the moving one.
        broadphase.m_sets[1].remove(proxy.leaf);
        proxy.leaf = broadphase.m_sets[0].insert(box, &proxy);
        searched = true;
    } else {
        ++broadphase.m_updates_call;
        if (Intersect(proxy.leaf->volume, box)) {
            // Moving: the leaf is widened again only once the box leaves it.
            const btVector3 delta = lower - proxy.m_aabbMin;
            btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * broadphase.m_prediction);
            for (int axis = 0; axis < 3; ++axis) {
                if (delta[axis] < 0) {
                    velocity[axis] = -velocity[axis];
                }
            }
            if (broadphase.m_sets[0].update(proxy.leaf, box, velocity, gDbvtMargin)) {
                ++broadphase.m_updates_done;
                searched = true;
            }
        } else {
            // Teleporting.
            broadphase.m_sets[0].update(proxy.leaf, box);
            ++broadphase.m_updates_done;
            searched = true;
        }
    }
    ListRemove(&proxy, broadphase.m_stageRoots[proxy.stage]);
    proxy.m_aabbMin = lower;
    proxy.m_aabbMax = upper;
    proxy.stage = broadphase.m_stageCurrent;
    ListAppend(&proxy, broadphase.m_stageRoots[broadphase.m_stageCurrent]);
    if (searched) {
        broadphase.m_needcleanup = true;
    }
    return searched;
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
