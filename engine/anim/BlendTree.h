#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Motion.h"
#include "engine/core/Vector2.h"

namespace engine::anim {

// Simple1D blends neighbours along one parameter. The 2D kinds place children at points of two
// parameters and weight them by gradient bands, which suits both directional and free layouts.
enum class BlendTreeType {
    Simple1D = 0,
    SimpleDirectional2D = 1,
    FreeformDirectional2D = 2,
    FreeformCartesian2D = 3
};

// Mixes child motions by float parameters. All children play at the same normalised time, so cycles
// of different lengths stay in step.
class BlendTree final : public Motion {
public:
    struct ChildMotion {
        std::shared_ptr<Motion> motion;
        float threshold = 0.0f;
        Vector2 position;
        bool mirror = false;
    };

    explicit BlendTree(std::string name = "Blend Tree") : Motion(std::move(name)) {}

    BlendTreeType blendType = BlendTreeType::Simple1D;
    std::string blendParameter;
    std::string blendParameterY;
    std::vector<ChildMotion> children;

    void AddChild(std::shared_ptr<Motion> motion, float threshold);
    void AddChild(std::shared_ptr<Motion> motion, const Vector2& position);

    // The weights of the children for these parameter values; they sum to 1 when there are children.
    std::vector<float> Weights(float x, float y) const;
    // The same weights worked out from the children's positions alone, without the kept edges of a
    // 2D layout: Weights gives them bit for bit.
    std::vector<float> PlainWeights(float x, float y) const;

    void CollectClips(const ParameterReader& parameters, float weight, bool mirror,
                      std::vector<WeightedClip>& clips) const override;
    bool isLooping() const override;
    void CollectAllClips(std::vector<const AnimationClip*>& clips) const override;

private:
    // Write one weight per child into `weights` (as many as there are children, all zero on entry).
    void WeightsInto(float x, float y, std::span<float> weights) const;
    void Weights1D(float x, std::span<float> weights) const;
    void Weights2D(const Vector2& point, std::span<float> weights) const;
    void PlainWeights2D(const Vector2& point, std::span<float> weights) const;
    size_t Nearest(const Vector2& point) const;
    void Normalize(const Vector2& point, std::span<float> weights, float total) const;
    // The 2D layout's edges from each child to the others it is banded against, worked out again
    // when a child was added, removed or moved.
    void KnowEdges() const;

    struct Edge {
        Vector2 edge;
        float lengthSquared = 0.0f;
    };
    // Per child, where its edges start in m_edges; one more entry ends the last child's.
    mutable std::vector<uint32_t> m_edgeStart;
    mutable std::vector<Edge> m_edges;
    // The children's positions the edges were made from, bit for bit.
    mutable std::vector<Vector2> m_edgePositions;
};

}  // namespace engine::anim
