/*
 * Derives bounds and normals from the vertex and index lists; after direct edits to those lists,
 * caches keyed by version notice only once MarkChanged runs, directly or through these methods.
 */
#include "engine/core/Mesh.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        m_bounds = Bounds();
        MarkChanged();
        return;
    }
    // Seeding from a real vertex keeps the origin out of the box: x values 5 and 7 give a minimum
    // of 5, not 0.
    Vector3 min = vertices.front();
    Vector3 max = vertices.front();
    for (const Vector3& v : vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    m_bounds.SetMinMax(min, max);
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    // A trailing partial triangle is ignored: 7 indices give passes at 0 and 3 only.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            continue;
        }
        // Unnormalised: longer for larger triangles, which weights the sum by area.
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals) {
        n = n.normalized();
    }
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    m_bounds = Bounds();
    MarkChanged();
}

}  // namespace engine
