/*
 * Turns points with a width and colour into triangles that face a camera, either as one connected
 * ribbon or as separate squares. Both builders refill the caller's mesh from the start, append
 * vertices with their normals, colours and texture coordinates in step, then add indices and
 * recalculate the bounds. The result depends on the camera's pose at the time of the call, so it
 * has to be rebuilt when the camera moves.
 */
#include "engine/render/BillboardGeometry.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine::render {
namespace {

// An orthographic camera looks along parallel lines, so one direction serves every point; a
// perspective one needs a direction per point. A point within about 1e-6 units of the camera has
// no usable direction and takes the camera's backward axis.
Vector3 TowardsCamera(const Camera& camera, const Vector3& point) {
    const Transform& t = camera.transform();
    if (camera.orthographic) {
        return -t.forward();
    }
    const Vector3 towards = t.position() - point;
    return towards.sqrMagnitude() > 1e-12f ? towards.normalized() : -t.forward();
}

void Begin(Mesh& out, size_t vertices) {
    out.Clear();
    out.vertices.reserve(vertices);
    out.colors.reserve(vertices);
    out.uv.reserve(vertices);
    out.normals.reserve(vertices);
}

// Appends to all four arrays together, so that one index addresses the same vertex in each.
void Push(Mesh& out, const Vector3& p, const Vector3& n, const Color& c, float u, float v) {
    out.vertices.push_back(p);
    out.normals.push_back(n);
    out.colors.push_back(c);
    out.uv.push_back({u, v});
}

}  // namespace

void BillboardGeometry::BuildStrip(const std::vector<Point>& points, bool loop, const Camera& camera, Mesh& out) {
    Begin(out, points.size() * 2 + 2);
    const size_t count = points.size();
    if (count < 2) {
        out.RecalculateBounds();
        return;
    }
    // A loop repeats the first point as an extra row, so the seam closes in the same place while v
    // still runs on to 1. Three points give v = 0, 1/2, 1 when open and 0, 1/3, 2/3, 1 when
    // looped.
    const size_t rows = loop ? count + 1 : count;
    for (size_t i = 0; i < rows; ++i) {
        const Point& p = points[i % count];
        // The direction runs from the previous neighbour to the next, which bends the ribbon
        // evenly at a corner. An open end uses itself as the missing neighbour; a loop wraps
        // round.
        const Vector3& prev = points[i == 0 ? (loop ? count - 1 : 0) : i - 1].position;
        const Vector3& next = points[i + 1 < count ? i + 1 : (loop ? (i + 1) % count : count - 1)].position;
        Vector3 direction = next - prev;
        if (direction.sqrMagnitude() < 1e-12f) {
            direction = Vector3::right();
        }
        const Vector3 towards = TowardsCamera(camera, p.position);
        Vector3 side = Vector3::Cross(direction, towards).normalized();
        // A unit vector has squared length 1, so less than 0.5 means the cross product gave no
        // direction, as when the ribbon runs straight at the camera.
        if (side.sqrMagnitude() < 0.5f) {
            side = Vector3::up();
        }
        const float v = static_cast<float>(i) / static_cast<float>(rows - 1);
        const Vector3 half = side * (p.width * 0.5f);
        Push(out, p.position - half, towards, p.color, 0.0f, v);
        Push(out, p.position + half, towards, p.color, 1.0f, v);
    }
    for (size_t i = 0; i + 1 < rows; ++i) {
        const auto a = static_cast<uint32_t>(i * 2);
        const Vector3 towards = out.normals[a];
        // Goes round the quad between two rows: for i = 1 this is 2, 3, 5, 4, split into triangles
        // 2, 3, 5 and 2, 5, 4.
        const uint32_t quad[4] = {a, a + 1, a + 3, a + 2};
        for (const auto& tri : {std::array<uint32_t, 3>{quad[0], quad[1], quad[2]}, std::array<uint32_t, 3>{quad[0], quad[2], quad[3]}}) {
            const Vector3 face = Vector3::Cross(out.vertices[tri[1]] - out.vertices[tri[0]], out.vertices[tri[2]] - out.vertices[tri[0]]);
            // Each triangle is tested by itself, since a sharp bend can turn the two halves of a
            // quad different ways; swapping the last two indices turns one back to the camera.
            if (Vector3::Dot(face, towards) >= 0.0f) {
                out.triangles.insert(out.triangles.end(), {tri[0], tri[1], tri[2]});
            } else {
                out.triangles.insert(out.triangles.end(), {tri[0], tri[2], tri[1]});
            }
        }
    }
    out.RecalculateBounds();
}

void BillboardGeometry::BuildQuads(const std::vector<Point>& points, const Camera& camera, Mesh& out) {
    Begin(out, points.size() * 4);
    const Transform& t = camera.transform();
    const Vector3 right = t.right();
    const Vector3 up = t.up();
    const Vector3 normal = -t.forward();
    for (const Point& p : points) {
        const Vector3 r = right * (p.width * 0.5f);
        const Vector3 u = up * (p.width * 0.5f);
        // Taken before the four pushes, so it is the index of this square's first corner: 8 for
        // the third point.
        const auto a = static_cast<uint32_t>(out.vertices.size());
        // Bottom-left, top-left, top-right, bottom-right as the camera sees them: clockwise.
        Push(out, p.position - r - u, normal, p.color, 0.0f, 0.0f);
        Push(out, p.position - r + u, normal, p.color, 0.0f, 1.0f);
        Push(out, p.position + r + u, normal, p.color, 1.0f, 1.0f);
        Push(out, p.position + r - u, normal, p.color, 1.0f, 0.0f);
        out.triangles.insert(out.triangles.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    }
    out.RecalculateBounds();
}

}  // namespace engine::render
