#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mesh.h"
#include "engine/core/Rect.h"

namespace engine::render {

class Texture;

// Rectangles in screen pixels (origin at the bottom left) drawn over the scene, in the order given:
// what the UI toolkit hands the renderer in its overlay pass.
class ScreenDrawList {
public:
    struct Batch {
        std::shared_ptr<Texture> texture;  // null: plain colour
        Mesh mesh;
    };

    // A solid rectangle.
    void DrawRect(const Rect& screenRect, const Color& color);
    // A part of a texture (uv normalised, origin bottom left), tinted by `color`.
    void DrawTexture(const Rect& screenRect, const std::shared_ptr<Texture>& texture, const Color& color = Color::white(),
                     const Rect& uv = Rect(0.0f, 0.0f, 1.0f, 1.0f));
    // Any convex quad: corners bottom left, top left, top right, bottom right (two may coincide, for a
    // triangle), each with its uv.
    void DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                  const std::shared_ptr<Texture>& texture, const Color& color);
    // Draws only inside this rectangle until the next call; an empty rect (the default) clips nothing.
    void SetClipRect(const Rect& screenRect);

    const std::vector<Batch>& batches() const { return m_batches; }
    const std::vector<Rect>& clips() const { return m_clips; }
    void Clear();

private:
    Batch& BatchFor(const std::shared_ptr<Texture>& texture);

    std::vector<Batch> m_batches;
    // One per batch.
    std::vector<Rect> m_clips;
    Rect m_clip;
};

}  // namespace engine::render
