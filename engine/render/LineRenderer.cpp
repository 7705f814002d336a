/*
 * Turns a list of points into a camera-facing strip. Points are converted to world space before
 * the strip is built, which is why the render matrix is the identity. The mesh is rebuilt on each
 * renderMesh call and reused, so a call for another camera overwrites the earlier geometry.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/BillboardGeometry.h"

namespace engine::render {

// Fields are copied by hand to leave m_mesh null; a shared mesh would let two renderers overwrite
// each other's strip. A new setting must be added here too.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Renderer(other),
      useWorldSpace(other.useWorldSpace),
      loop(other.loop),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      widthMultiplier(other.widthMultiplier),
      startColor(other.startColor),
      endColor(other.endColor),
      m_positions(other.m_positions) {}

void LineRenderer::SetPositionCount(int count) { m_positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) {
        m_positions[static_cast<size_t>(index)] = position;
    }
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_positions[static_cast<size_t>(index)] : Vector3::zero();
}

Vector3 LineRenderer::WorldPoint(size_t index) const {
    return useWorldSpace ? m_positions[index] : transform().TransformPoint(m_positions[index]);
}

Bounds LineRenderer::bounds() const {
    if (m_positions.empty()) {
        return Bounds(transform().position(), Vector3::zero());
    }
    Bounds box(WorldPoint(0), Vector3::zero());
    for (size_t i = 1; i < m_positions.size(); ++i) {
        box.Encapsulate(WorldPoint(i));
    }
    box.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return box;
}

std::shared_ptr<const Mesh> LineRenderer::renderMesh(const Camera& camera) {
    if (!m_mesh) {
        m_mesh = std::make_shared<Mesh>();
    }
    std::vector<BillboardGeometry::Point> points(m_positions.size());
    // The blend runs by index, not by distance: with five points, the second has t = 0.25. A
    // single point divides by 1 to avoid 0/0.
    const float last = m_positions.size() > 1 ? static_cast<float>(m_positions.size() - 1) : 1.0f;
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const float t = static_cast<float>(i) / last;
        points[i] = {WorldPoint(i), Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier, Color::Lerp(startColor, endColor, t)};
    }
    BillboardGeometry::BuildStrip(points, loop, camera, *m_mesh);
    return m_mesh;
}

std::shared_ptr<Material> LineRenderer::defaultMaterial() const {
    // One material shared by the line renderers that fall back to it, so a change to it shows on
    // them all.
    static const auto fallback = std::make_shared<Material>("Sprites/Default");
    return fallback;
}

}  // namespace engine::render
