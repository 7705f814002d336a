/*
 * Collects coloured and textured quads into batches that can each be drawn as one mesh. Rectangles
 * become quads, and each quad is appended to the batch chosen by its texture and the current clip
 * rectangle. Clip rectangles sit in a vector parallel to the batches.
 */
#include "engine/render/ScreenDrawList.h"

namespace engine::render {

ScreenDrawList::Batch& ScreenDrawList::BatchFor(const std::shared_ptr<Texture>& texture) {
    // Only the last batch is considered, since joining an earlier one would break the drawing
    // order: textures A, B, A give three batches. The empty test must come first, as back() needs
    // an element.
    if (m_batches.empty() || m_batches.back().texture != texture || !(m_clips.back() == m_clip)) {
        m_batches.push_back({texture, Mesh()});
        m_clips.push_back(m_clip);
    }
    return m_batches.back();
}

void ScreenDrawList::DrawRect(const Rect& screenRect, const Color& color) { DrawTexture(screenRect, nullptr, color); }

void ScreenDrawList::DrawTexture(const Rect& r, const std::shared_ptr<Texture>& texture, const Color& color, const Rect& uv) {
    DrawQuad({Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin())},
             {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMin(), uv.yMax()), Vector2(uv.xMax(), uv.yMax()),
              Vector2(uv.xMax(), uv.yMin())},
             texture, color);
}

void ScreenDrawList::DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                              const std::shared_ptr<Texture>& texture, const Color& color) {
    Mesh& mesh = BatchFor(texture).mesh;
    // Indices are relative to the batch's mesh, so they start at its current vertex count. The
    // second quad has a = 4 and adds triangles 4, 5, 6 and 4, 6, 7.
    const auto a = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < 4; ++i) {
        mesh.vertices.emplace_back(corners[i].x, corners[i].y, 0.0f);
        mesh.uv.push_back(uvs[i]);
    }
    mesh.colors.insert(mesh.colors.end(), 4, color);
    mesh.normals.insert(mesh.normals.end(), 4, Vector3::back());
    mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    mesh.MarkChanged();
}

void ScreenDrawList::SetClipRect(const Rect& screenRect) { m_clip = screenRect; }

void ScreenDrawList::Clear() {
    m_batches.clear();
    m_clips.clear();
    // Also drops the clip, so the next list does not inherit the last rectangle set.
    m_clip = Rect();
}

}  // namespace engine::render
