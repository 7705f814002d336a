/*
 * Turns one or two parameter values into a weight per child and hands each child its share of the
 * tree's own weight, so nested trees multiply down to the clips. CollectClips reads the
 * parameters, WeightsInto picks the 1D or 2D rule, and the children then collect for themselves.
 * The 2D rule works from edges between child positions, which KnowEdges keeps in members and
 * refreshes before use, so even const calls can write to the tree. The Plain methods compute the
 * same weights without those members.
 */
#include "engine/anim/BlendTree.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Mathf.h"

namespace engine::anim {

// The threshold doubles as an x position, so the child also has a place on the x axis under the 2D
// rule.
void BlendTree::AddChild(std::shared_ptr<Motion> motion, float threshold) {
    children.push_back(ChildMotion{std::move(motion), threshold, Vector2(threshold, 0.0f), false});
}

// The threshold stays 0, so under Simple1D children added this way all tie: the first plays for x
// <= 0, the last above it.
void BlendTree::AddChild(std::shared_ptr<Motion> motion, const Vector2& position) {
    children.push_back(ChildMotion{std::move(motion), 0.0f, position, false});
}

std::vector<float> BlendTree::Weights(float x, float y) const {
    std::vector<float> weights(children.size(), 0.0f);
    WeightsInto(x, y, weights);
    return weights;
}

std::vector<float> BlendTree::PlainWeights(float x, float y) const {
    std::vector<float> weights(children.size(), 0.0f);
    if (children.empty()) {
        return weights;
    }
    if (blendType == BlendTreeType::Simple1D) {
        Weights1D(x, weights);
    } else {
        PlainWeights2D(Vector2(x, y), weights);
    }
    return weights;
}

// Needs a span with one entry per child, already zeroed, because the 1D rule writes only the
// entries that get weight.
void BlendTree::WeightsInto(float x, float y, std::span<float> weights) const {
    if (children.empty()) {
        return;
    }
    if (blendType == BlendTreeType::Simple1D) {
        Weights1D(x, weights);
    } else {
        Weights2D(Vector2(x, y), weights);
    }
}

void BlendTree::Weights1D(float x, std::span<float> weights) const {
    // The children by threshold, those of equal thresholds in their own order.
    constexpr size_t kInline = 16;
    std::array<size_t, kInline> inlineOrder{};
    std::vector<size_t> heapOrder;
    std::span<size_t> order(inlineOrder.data(), std::min(children.size(), kInline));
    if (children.size() > kInline) {
        heapOrder.resize(children.size());
        order = heapOrder;
    }
    // Insertion sort of indices, leaving the children in place. Thresholds 2, 0, 1 give the order
    // 1, 2, 0. The strict comparison keeps ties in child order.
    for (size_t i = 0; i < order.size(); ++i) {
        size_t j = i;
        while (j > 0 && children[i].threshold < children[order[j - 1]].threshold) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = i;
    }
    // Values beyond either end are clamped to the end child, which also settles a tree with a
    // single child.
    if (x <= children[order.front()].threshold) {
        weights[order.front()] = 1.0f;
        return;
    }
    if (x >= children[order.back()].threshold) {
        weights[order.back()] = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const float low = children[order[i]].threshold;
        const float high = children[order[i + 1]].threshold;
        if (x >= low && x <= high) {
            // Thresholds 0 and 2 with x = 0.5 give t = 0.25, so weights 0.75 and 0.25.
            const float t = high > low ? (x - low) / (high - low) : 0.0f;
            weights[order[i]] = 1.0f - t;
            weights[order[i + 1]] = t;
            // Stops at the first matching pair. With thresholds 0, 1, 1, 2 and x = 1, going on
            // would give both middle children full weight.
            break;
        }
    }
}

size_t BlendTree::Nearest(const Vector2& point) const {
    // Outside every band: the nearest child plays alone.
    size_t nearest = 0;
    for (size_t i = 1; i < children.size(); ++i) {
        // On a tie the earlier child stays.
        if ((children[i].position - point).sqrMagnitude() < (children[nearest].position - point).sqrMagnitude()) {
            nearest = i;
        }
    }
    return nearest;
}

// Rebuilds the edges only when the child count or a position has changed; thresholds and motions
// play no part in them.
void BlendTree::KnowEdges() const {
    bool same = m_edgePositions.size() == children.size() && m_edgeStart.size() == children.size() + 1;
    for (size_t i = 0; same && i < children.size(); ++i) {
        // Compares bits, not values, so a NaN position matches itself and does not force a rebuild
        // on each call.
        same = std::bit_cast<uint64_t>(children[i].position) == std::bit_cast<uint64_t>(m_edgePositions[i]);
    }
    if (same) {
        return;
    }
    m_edgePositions.clear();
    m_edgeStart.clear();
    m_edges.clear();
    for (const ChildMotion& child : children) {
        m_edgePositions.push_back(child.position);
    }
    for (size_t i = 0; i < children.size(); ++i) {
        // Child i owns the edges from m_edgeStart[i] up to m_edgeStart[i + 1]. Three children at
        // distinct positions give the starts 0, 2, 4, 6.
        m_edgeStart.push_back(static_cast<uint32_t>(m_edges.size()));
        const Vector2 pi = children[i].position;
        for (size_t j = 0; j < children.size(); ++j) {
            const Vector2 edge = children[j].position - pi;
            const float lengthSquared = edge.sqrMagnitude();
            // Children at the same position get no edge between them, which would mean dividing by
            // zero; they end up with equal influence.
            if (j == i || lengthSquared <= 0.0f) {
                continue;
            }
            m_edges.push_back(Edge{edge, lengthSquared});
        }
    }
    // The closing entry gives the last child its end.
    m_edgeStart.push_back(static_cast<uint32_t>(m_edges.size()));
}

void BlendTree::Weights2D(const Vector2& point, std::span<float> weights) const {
    // The plain bands with the edges between children kept: the same products in the same order.
    KnowEdges();
    float total = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vector2 offset = point - children[i].position;
        float influence = 1.0f;
        for (uint32_t e = m_edgeStart[i]; e < m_edgeStart[i + 1]; ++e) {
            const Edge& edge = m_edges[e];
            // Influence is 1 at the child and 0 at the other end of the edge. For children at (0,
            // 0) and (2, 0) and the point (0.5, 0), the first gets 1 - 1/4 = 0.75 and the second
            // 0.25.
            influence = std::min(influence, 1.0f - Vector2::Dot(offset, edge.edge) / edge.lengthSquared);
            // Below zero no later band lifts it, and it weighs nothing.
            if (influence < 0.0f) {
                break;
            }
        }
        weights[i] = std::max(influence, 0.0f);
        total += weights[i];
    }
    Normalize(point, weights, total);
}

void BlendTree::PlainWeights2D(const Vector2& point, std::span<float> weights) const {
    // Gradient band interpolation: each child's influence falls linearly towards every other child.
    float total = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vector2 pi = children[i].position;
        float influence = 1.0f;
        for (size_t j = 0; j < children.size(); ++j) {
            const Vector2 edge = children[j].position - pi;
            const float lengthSquared = edge.sqrMagnitude();
            if (j == i || lengthSquared <= 0.0f) {
                continue;
            }
            influence = std::min(influence, 1.0f - Vector2::Dot(point - pi, edge) / lengthSquared);
        }
        weights[i] = std::max(influence, 0.0f);
        total += weights[i];
    }
    Normalize(point, weights, total);
}

void BlendTree::Normalize(const Vector2& point, std::span<float> weights, float total) const {
    // No child has any influence: the nearest one takes it all.
    if (total <= 0.0f) {
        weights[Nearest(point)] = 1.0f;
        return;
    }
    for (float& weight : weights) {
        // Influences need not sum to 1: children at (0, 0), (1, 0) and (0, 1) each get 0.5 at
        // (0.5, 0.5), a total of 1.5, so each ends at a third.
        weight /= total;
    }
}

void BlendTree::CollectClips(const ParameterReader& parameters, float weight, bool mirror,
                             std::vector<WeightedClip>& clips) const {
    if (weight <= 0.0f) {
        return;
    }
    const float x = blendParameter.empty() ? 0.0f : parameters(StringToHash(blendParameter));
    const float y = blendParameterY.empty() ? 0.0f : parameters(StringToHash(blendParameterY));
    // Weighed each step for every blend tree that plays: a small tree's weights stay off the heap.
    constexpr size_t kInline = 16;
    std::array<float, kInline> inlineWeights{};
    std::vector<float> heapWeights;
    std::span<float> weights(inlineWeights.data(), std::min(children.size(), kInline));
    if (children.size() > kInline) {
        heapWeights.assign(children.size(), 0.0f);
        weights = heapWeights;
    }
    WeightsInto(x, y, weights);
    for (size_t i = 0; i < children.size(); ++i) {
        if (weights[i] > 0.0f && children[i].motion) {
            // Two mirrorings cancel out, so a mirrored child of a mirrored tree plays unmirrored.
            // A tree at 0.5 passes 0.125 to a child weighing 0.25.
            children[i].motion->CollectClips(parameters, weight * weights[i], mirror != children[i].mirror,
                                             clips);
        }
    }
}

// One looping child is enough; a tree without motions does not loop.
bool BlendTree::isLooping() const {
    return std::any_of(children.begin(), children.end(),
                       [](const ChildMotion& child) { return child.motion && child.motion->isLooping(); });
}

// Unlike CollectClips, visits children whatever their weight, so no parameters are needed.
void BlendTree::CollectAllClips(std::vector<const AnimationClip*>& clips) const {
    for (const ChildMotion& child : children) {
        if (child.motion) {
            child.motion->CollectAllClips(clips);
        }
    }
}

}  // namespace engine::anim
