#include "engine/physics/internal/RayTree.h"

#include <cassert>
#include <cstring>

#include "engine/physics/internal/State.h"

namespace engine::physics::internal {

namespace {

bool SameBox(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
}

}  // namespace

RayTree::Shape RayTree::Shape::Of(const btDbvtBroadphase& broadphase) {
    Shape shape;
    for (size_t i = 0; i < 2; ++i) {
        const btDbvt& tree = broadphase.m_sets[i];
        shape.roots[i] = tree.m_root;
        shape.leaves[i] = tree.m_leaves;
        shape.paths[i] = tree.m_opath;
    }
    shape.passes = broadphase.m_pid;
    shape.ids = broadphase.m_gid;
    shape.updates = broadphase.m_updates_done;
    return shape;
}

bool RayTree::Shape::SameTree(const Shape& other, int set) const {
    const auto i = static_cast<size_t>(set);
    if (passes != other.passes || roots[i] != other.roots[i] || leaves[i] != other.leaves[i] ||
        paths[i] != other.paths[i]) {
        return false;
    }
    // Between steps the resting tree only loses leaves. The moving tree also gains the leaves the
    // resting one loses, and new ones, and moves its own.
    return set == 1 || (leaves[1] == other.leaves[1] && ids == other.ids && updates == other.updates);
}

bool RayTree::Current(const btDbvtBroadphase& broadphase, int set) {
    if (!m_built || !Shape::Of(broadphase).SameTree(m_shape, set)) {
        return false;
    }
#ifndef NDEBUG
    CheckSet(broadphase, set);
#endif
    return true;
}

void RayTree::Check(const btDbvtBroadphase& broadphase) {
    for (int set = 0; set < 2; ++set) {
        CheckSet(broadphase, set);
    }
}

void RayTree::CheckSet(const btDbvtBroadphase& broadphase, int set) {
    Build(broadphase.m_sets[set], m_check);
    assert(Same(m_check, m_sets[static_cast<size_t>(set)]) &&
           "a broadphase tree changed without moving its counts");
}

void RayTree::Relayout(const btDbvtBroadphase& broadphase) {
    const Shape shape = Shape::Of(broadphase);
    for (int set = 0; set < 2; ++set) {
        std::vector<Node>& nodes = m_sets[static_cast<size_t>(set)];
        if (m_built && shape.SameTree(m_shape, set)) {
#ifndef NDEBUG
            CheckSet(broadphase, set);
#endif
            continue;
        }
        // A step's tidying of the resting tree mostly takes a leaf out and puts it back where it was:
        // the tree keeps its shape, and only boxes are to be read again.
        // No proxy made since the last layout: no object came back with other layers.
        if (set == 1 && m_built && Refit(broadphase.m_sets[set], nodes, shape.ids != m_shape.ids)) {
            ++m_refits;
            continue;
        }
        Build(broadphase.m_sets[set], nodes);
        ++m_builds;
    }
    m_shape = shape;
    m_built = true;
}

bool RayTree::Refit(const btDbvt& tree, std::vector<Node>& nodes, bool readLayers) {
    const size_t count = tree.m_root == nullptr ? 0 : 2 * static_cast<size_t>(tree.m_leaves) - 1;
    if (count == 0 || nodes.size() != count) {
        return false;
    }
    if (m_stack.size() < count + 2) {
        m_stack.resize(count + 2);
    }
    // The same walk as a layout's: each node must be where the list has it, of its kind, a leaf
    // with the object and layers it had.
    const btDbvtNode** stack = m_stack.data();
    Node* out = nodes.data();
    size_t depth = 0;
    size_t at = 0;
    stack[depth++] = tree.m_root;
    while (depth > 0) {
        const btDbvtNode* node = stack[--depth];
        if (at == count) {
            return false;
        }
        Node& laid = out[at++];
        if (node->isleaf() != laid.leaf) {
            return false;
        }
        if (laid.leaf) {
            const btCollisionObject* object = ObjectOf(*node);
            if (object != laid.object || (readLayers && LayersOf(object) != laid.layers)) {
                return false;
            }
        } else {
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        }
        laid.low = node->volume.Mins();
        laid.high = node->volume.Maxs();
    }
    return at == count;
}

void RayTree::Build(const btDbvt& tree, std::vector<Node>& nodes) {
    // A tree of n leaves holds 2n - 1 nodes, and a walk of it keeps no more than one
    // past that many to visit.
    const size_t count = tree.m_root == nullptr ? 0 : 2 * static_cast<size_t>(tree.m_leaves) - 1;
    if (nodes.size() != count) {
        nodes.resize(count);
    }
    if (count == 0) {
        return;
    }
    if (m_stack.size() < count + 2) {
        m_stack.resize(count + 2);
    }
    // Each node with children is one of the `count` laid out: no bound of its own is needed.
    if (m_inner.size() < count) {
        m_inner.resize(count);
    }
    // Depth first, the second child before the first: the order a ray's walk meets them in.
    const btDbvtNode** stack = m_stack.data();
    uint32_t* inner = m_inner.data();
    Node* out = nodes.data();
    size_t depth = 0;
    size_t at = 0;
    size_t inners = 0;
    stack[depth++] = tree.m_root;
    while (depth > 0) {
        const btDbvtNode* node = stack[--depth];
        if (at == count) {
            break;
        }
        Node& laid = out[at];
        Lay(*node, laid);
        if (laid.leaf) {
            laid.next = static_cast<uint32_t>(at + 1);
        } else {
            inner[inners++] = static_cast<uint32_t>(at);
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        }
        ++at;
    }
    if (at != count || depth != 0) {
        // Not the count of nodes its leaves make: laid out with no bound.
        BuildUnbounded(tree, nodes);
        return;
    }
    // Children lie after their parents: the nodes with children, last first, find theirs done.
    for (size_t i = inners; i-- > 0;) {
        LinkInner(out, inner[i]);
    }
}

void RayTree::BuildUnbounded(const btDbvt& tree, std::vector<Node>& nodes) {
    nodes.clear();
    std::vector<const btDbvtNode*> stack{tree.m_root};
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        Node& laid = nodes.emplace_back();
        Lay(*node, laid);
        if (!laid.leaf) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        }
    }
    Link(nodes);
}

void RayTree::Lay(const btDbvtNode& node, Node& laid) {
    laid.low = node.volume.Mins();
    laid.high = node.volume.Maxs();
    laid.leaf = node.isleaf();
    // An inner node's layers are its children's, joined once they are laid out.
    laid.object = laid.leaf ? ObjectOf(node) : nullptr;
    if (laid.leaf) {
        laid.layers = LayersOf(laid.object);
    }
}

const btCollisionObject* RayTree::ObjectOf(const btDbvtNode& leaf) {
    return static_cast<const btCollisionObject*>(
        static_cast<const btBroadphaseProxy*>(leaf.data)->m_clientObject);
}

std::array<uint32_t, 2> RayTree::LayersOf(const btCollisionObject* object) {
    // An object without one is never taken by a query: no layer of it is kept.
    const ObjectInfo* info = InfoOf(object);
    if (info == nullptr) {
        return {0u, 0u};
    }
    return {info->trigger ? 0u : info->layers, info->layers};
}

void RayTree::LinkInner(Node* laid, size_t index) {
    // A node's second child follows it, its first child follows the second's subtree, and its own
    // subtree ends where the first child's does.
    Node& node = laid[index];
    const Node& second = laid[index + 1];
    const Node& first = laid[second.next];
    node.next = first.next;
    node.layers = {second.layers[0] | first.layers[0], second.layers[1] | first.layers[1]};
}

void RayTree::Link(std::vector<Node>& nodes) {
    Node* laid = nodes.data();
    for (size_t i = nodes.size(); i-- > 0;) {
        if (laid[i].leaf) {
            laid[i].next = static_cast<uint32_t>(i + 1);
        } else {
            LinkInner(laid, i);
        }
    }
}

bool RayTree::Same(std::span<const Node> a, std::span<const Node> b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const Node& x = a[i];
        const Node& y = b[i];
        if (x.leaf != y.leaf || x.object != y.object || x.next != y.next || x.layers != y.layers ||
            !SameBox(x.low, y.low) || !SameBox(x.high, y.high)) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::physics::internal
