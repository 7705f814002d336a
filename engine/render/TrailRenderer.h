#pragma once

#include <deque>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// A ribbon along the path the object moved in the last `time` seconds: the newest point has the start
// width and colour, the oldest the end ones.
class TrailRenderer final : public Renderer {
    ENGINE_COMPONENT(TrailRenderer)

public:
    TrailRenderer() = default;
    // A copy starts with no trail of its own.
    TrailRenderer(const TrailRenderer& other);

    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // A new point is added once the object moved this far from the last one.
    float minVertexDistance = 0.1f;
    // While false the trail adds no points and fades away.
    bool emitting = true;

    int positionCount() const { return static_cast<int>(m_points.size()); }
    Vector3 GetPosition(int index) const;
    void Clear() { m_points.clear(); }

    Bounds bounds() const override;
    void LateUpdate() override;

protected:
    std::shared_ptr<const Mesh> renderMesh(const Camera& camera) override;
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    std::shared_ptr<Material> defaultMaterial() const override;

private:
    struct TrailPoint {
        Vector3 position;
        float time = 0.0f;
    };
    std::deque<TrailPoint> m_points;
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine::render
