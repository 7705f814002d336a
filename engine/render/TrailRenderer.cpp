/*
 * Records where the object has been as time-stamped world positions and draws them as a
 * camera-facing strip. LateUpdate maintains the list, oldest point first, and renderMesh turns it
 * into widths and colours by age for BillboardGeometry. The strip is rebuilt for the camera on
 * each call, while the bounds come from the points alone.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BillboardGeometry.h"

namespace engine::render {

// The points and the mesh are left out, so the copy neither shows the source's path nor writes
// into its mesh.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      time(other.time),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      startColor(other.startColor),
      endColor(other.endColor),
      minVertexDistance(other.minVertexDistance),
      emitting(other.emitting) {}

// Index 0 is the oldest point. The sign is tested before the cast to size_t, and an index out of
// range gives the zero vector.
Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_points[static_cast<size_t>(index)].position : Vector3::zero();
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // Points are appended in order of time, so the loop can stop at the first one still young
    // enough.
    while (!m_points.empty() && now - m_points.front().time > time) {
        m_points.pop_front();
    }
    // Tested after the expiry loop, so a trail that no longer emits still loses its old points.
    if (!emitting) {
        return;
    }
    const Vector3 position = transform().position();
    if (m_points.empty() || Vector3::Distance(m_points.back().position, position) >= minVertexDistance) {
        m_points.push_back({position, now});
    } else if (m_points.size() > 1) {
        // The head follows the object between points, so the trail never lags behind it.
        m_points.back().position = position;
    }
}

Bounds TrailRenderer::bounds() const {
    if (m_points.empty()) {
        return Bounds(transform().position(), Vector3::zero());
    }
    // Starts at a real point, since a default box could pull the world origin into the bounds.
    Bounds box(m_points.front().position, Vector3::zero());
    for (const TrailPoint& p : m_points) {
        box.Encapsulate(p.position);
    }
    // The points are only the ribbon's centre line, so the box grows by the larger of the two
    // widths.
    box.Expand(std::max(startWidth, endWidth));
    return box;
}

std::shared_ptr<const Mesh> TrailRenderer::renderMesh(const Camera& camera) {
    if (!m_mesh) {
        m_mesh = std::make_shared<Mesh>();
    }
    const float now = Time::time();
    std::vector<BillboardGeometry::Point> points;
    points.reserve(m_points.size());
    for (const TrailPoint& p : m_points) {
        // 0 at the head, 1 at the tail.
        const float age = time > 0.0f ? Mathf::Clamp01((now - p.time) / time) : 1.0f;
        points.push_back({p.position, Mathf::Lerp(startWidth, endWidth, age), Color::Lerp(startColor, endColor, age)});
    }
    BillboardGeometry::BuildStrip(points, false, camera, *m_mesh);
    return m_mesh;
}

std::shared_ptr<Material> TrailRenderer::defaultMaterial() const {
    static const auto fallback = std::make_shared<Material>("Sprites/Default");
    return fallback;
}

}  // namespace engine::render
