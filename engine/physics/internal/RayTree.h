#pragma once

// The broadphase's two trees laid out for rays. A ray walks a tree depth first, the second child
// before the first, and tests the box of every node it meets; where wide sensor triggers stand, most
// of what a short ray meets are they and the nodes their boxes widen, which a ray that takes no
// triggers, or not their layer, rejects only at the leaf. Here each tree is kept as a list of its
// nodes in the order that walk meets them, each node with the index past its subtree and the layers
// of the colliders below it (of all of them, and of the solid ones alone). A walk of the list passes
// over a subtree whose box the ray misses, or none of whose colliders its filter could take, and
// meets every other leaf in the same order as a walk of the tree.
//
// The list is laid out anew when the broadphase's trees have changed since: a leaf comes or goes,
// moves out of its widened box or to the other tree, or the broadphase tidies its trees in a step.
// Each of these moves one of the broadphase's own counts (see Shape), so the list is checked against
// them, not against the trees. The layers are read from the objects' ObjectInfo when the list is laid
// out; the world changes an object's layers or trigger flag only with the object out of the world and
// back, which the counts see.
//
// A step's tidying mostly leaves the resting tree in its shape (a leaf taken out and put back where
// it was): its list then keeps its order and links, and only the boxes are read again.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <btBulletCollisionCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine::physics::internal {

class RayTree {
public:
    // A cache line each: a walk steps to a node by a shift of its index.
    struct alignas(64) Node {
        // The node's box, as the tree holds it.
        btVector3 low;
        btVector3 high;
        // A leaf's object.
        const btCollisionObject* object = nullptr;
        // The index of the node that follows the subtree.
        uint32_t next = 0;
        bool leaf = false;
        // Layers of the colliders below: [0] the solid ones, [1] all of them (triggers as well).
        std::array<uint32_t, 2> layers{};
    };

    // Lays the lists out anew when the broadphase changed since the last call.
    void Refresh(const btDbvtBroadphase& broadphase) {
        // Most rays find the trees as the last one left them.
        if (m_built && m_shape.Holds(broadphase)) {
#ifndef NDEBUG
            // A sample of the rays is enough to catch a change the counts miss, at a fraction of
            // what laying the trees out for every ray costs the tests.
            if (m_unchecked++ % kCheckEvery == 0) {
                Check(broadphase);
            }
#endif
            return;
        }
        Relayout(broadphase);
    }

    // The moving tree (0) or the resting one (1), as of the last Refresh.
    std::span<const Node> Set(int index) const {
        return m_sets[static_cast<size_t>(index)];
    }

    // Walks the tree `set` as a ray does: each node whose box `overlaps` takes and below which a
    // collider of one of the `layers` is (a solid one, unless `triggers`), in the tree's order, each
    // leaf of those handed to `visit`, until it returns false.
    template <class Overlaps, class Visit>
    void Walk(int set, uint32_t layers, bool triggers, const Overlaps& overlaps, Visit&& visit) const {
        const std::span<const Node> nodes = Set(set);
        const size_t kind = triggers ? 1 : 0;
        const Node* const first = nodes.data();
        const Node* const end = first + nodes.size();
        const Node* node = first;
        while (node < end) {
            if ((node->layers[kind] & layers) == 0 || !overlaps(*node)) {
                node = first + node->next;
                continue;
            }
            if (node->leaf && !visit(*node)) {
                return;
            }
            ++node;
        }
    }

    // Whether the tree `set` is laid out as the broadphase now holds it.
    bool Current(const btDbvtBroadphase& broadphase, int set);

    // Walks the broadphase's tree `set` as it stands, meeting its nodes in the order Walk meets a
    // layout of it: `overlaps` is handed each node's box, and `visit` each leaf's object and box, until
    // it returns false. No subtree is passed over for its layers: the visit must reject what the filter
    // does not take. For a few rays between two changes of a tree, which would save less on the
    // subtrees passed over than laying the tree out costs.
    template <class Overlaps, class Visit>
    void WalkAsItStands(const btDbvtBroadphase& broadphase, int set, const Overlaps& overlaps,
                        Visit&& visit) {
        const btDbvtNode* root = broadphase.m_sets[set].m_root;
        if (root == nullptr) {
            return;
        }
        std::vector<const btDbvtNode*>& stack = m_standing;
        stack.clear();
        stack.push_back(root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!overlaps(node->volume.Mins(), node->volume.Maxs())) {
                continue;
            }
            if (node->isinternal()) {
                // The second child first.
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else if (!visit(*ObjectOf(*node), node->volume.Mins(), node->volume.Maxs())) {
                return;
            }
        }
    }

    // How many times a tree was laid out, and how many times its boxes alone were read again.
    uint64_t builds() const {
        return m_builds;
    }
    uint64_t refits() const {
        return m_refits;
    }

    // Whether two layouts hold the same nodes in the same order.
    static bool Same(std::span<const Node> a, std::span<const Node> b);

private:
    // What of the broadphase moves with any change to its trees. A step's tidying of the trees, and
    // its moving of leaves that stood still to the resting tree, count a pass. Between passes a new
    // leaf (always put in the moving tree) counts an id, a leaf moved within the moving tree counts an
    // update, and a leaf that leaves a tree (gone, or from the resting tree to the moving one) lowers
    // that tree's count, which nothing else between passes raises but a new leaf or one from the
    // resting tree. A leaf that stays inside its widened box changes no tree.
    struct Shape {
        const btDbvtNode* roots[2] = {nullptr, nullptr};
        int leaves[2] = {0, 0};
        unsigned paths[2] = {0, 0};
        int passes = 0;
        int ids = 0;
        unsigned updates = 0;

        static Shape Of(const btDbvtBroadphase& broadphase);
        // Whether the broadphase's counts are these.
        bool Holds(const btDbvtBroadphase& broadphase) const {
            const btDbvt& moving = broadphase.m_sets[0];
            const btDbvt& resting = broadphase.m_sets[1];
            return passes == broadphase.m_pid && updates == broadphase.m_updates_done &&
                   ids == broadphase.m_gid && roots[0] == moving.m_root && roots[1] == resting.m_root &&
                   leaves[0] == moving.m_leaves && leaves[1] == resting.m_leaves &&
                   paths[0] == moving.m_opath && paths[1] == resting.m_opath;
        }
        // Whether the tree `set` (0 moving, 1 resting) is as it was at `other`.
        bool SameTree(const Shape& other, int set) const;
    };

    void Relayout(const btDbvtBroadphase& broadphase);
    // That each tree is as laid out (where assertions hold).
    void Check(const btDbvtBroadphase& broadphase);
    void CheckSet(const btDbvtBroadphase& broadphase, int set);
    // `tree` laid out into `nodes`, from nothing.
    void Build(const btDbvt& tree, std::vector<Node>& nodes);
    // The boxes of `tree` read into `nodes` laid out from it before, when it holds the same nodes
    // in the same places; false (the list left to be laid out anew) when it does not. A leaf's
    // layers are compared too when `readLayers`: an object keeps them while it keeps its proxy.
    bool Refit(const btDbvt& tree, std::vector<Node>& nodes, bool readLayers);
    // The same, for a tree whose nodes are not the count its leaves make.
    static void BuildUnbounded(const btDbvt& tree, std::vector<Node>& nodes);
    // A node's box, kind, and a leaf's object and layers.
    static void Lay(const btDbvtNode& node, Node& laid);
    static const btCollisionObject* ObjectOf(const btDbvtNode& leaf);
    static std::array<uint32_t, 2> LayersOf(const btCollisionObject* object);
    // Each node's end of subtree and layers, from its children's.
    static void Link(std::vector<Node>& nodes);
    static void LinkInner(Node* laid, size_t index);

    std::array<std::vector<Node>, 2> m_sets;
    Shape m_shape;
    bool m_built = false;
    uint64_t m_builds = 0;
    uint64_t m_refits = 0;
    // Checks, where assertions hold, that an unchanged shape means unchanged trees.
    std::vector<Node> m_check;
    static constexpr uint64_t kCheckEvery = 8;
    uint64_t m_unchecked = 0;
    std::vector<const btDbvtNode*> m_stack;
    // The nodes a walk of a tree as it stands has yet to meet.
    std::vector<const btDbvtNode*> m_standing;
    // The nodes with children of the tree being laid out, parents first.
    std::vector<uint32_t> m_inner;
};

}  // namespace engine::physics::internal
