#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// A ribbon through a list of points, turned towards the camera, its width and colour running from
// the start values at the first point to the end values at the last.
class LineRenderer final : public Renderer {
    ENGINE_COMPONENT(LineRenderer)

public:
    LineRenderer() = default;
    // A copy has the same points and settings; its geometry is its own.
    LineRenderer(const LineRenderer& other);

    // Points in world space, or in this object's space (moving with it) when false.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (read as zero).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    const std::vector<Vector3>& GetPositions() const { return m_positions; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    Bounds bounds() const override;

protected:
    std::shared_ptr<const Mesh> renderMesh(const Camera& camera) override;
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    std::shared_ptr<Material> defaultMaterial() const override;

private:
    Vector3 WorldPoint(size_t index) const;

    std::vector<Vector3> m_positions;
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine::render
