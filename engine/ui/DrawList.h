#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

// One textured, tinted quad in screen pixels (origin at the bottom left, y up). Corners run
// bottom-left, top-left, top-right, bottom-right and take the UVs of the same corners of `uv`; a quad
// with two equal corners is a triangle. Texture id 0 means plain colour.
struct DrawQuad {
    std::array<Vector2, 4> corners;
    std::array<Vector2, 4> uvs;
    Color color = Color::white();
    uint32_t textureId = 0;
    // When `clipped`, pixels outside the clip rectangle (screen pixels) are not drawn.
    Rect clip;
    bool clipped = false;
};

// What the UI draws in one frame, in draw order: canvases by sorting order, then hierarchy order.
class DrawList {
public:
    void Clear();
    void Add(const DrawQuad& quad) { m_quads.push_back(quad); }
    // Keeps the texture listed (and alive) for this frame's draw; returns its id for quads.
    uint32_t UseTexture(const std::shared_ptr<Texture>& texture);

    const std::vector<DrawQuad>& quads() const { return m_quads; }
    // Every texture that some quad names, each once.
    const std::vector<std::shared_ptr<Texture>>& textures() const { return m_textures; }
    const Texture* FindTexture(uint32_t id) const;
    bool empty() const { return m_quads.empty(); }
    size_t size() const { return m_quads.size(); }

private:
    std::vector<DrawQuad> m_quads;
    std::vector<std::shared_ptr<Texture>> m_textures;
};

}  // namespace engine::ui
