#pragma once

#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

// A region of a texture shown by images: its rectangle in pixels and, for sliced drawing, the widths
// of its borders (left, bottom, right, top) that keep their size while the middle stretches.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector4 border = {});
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture);

    const std::string& name() const { return m_name; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }
    const Vector4& border() const { return m_border; }
    // The rectangle in texture coordinates (0..1).
    Rect uv() const;
    // A new texture holding this sprite's region of its texture, pixel for pixel.
    std::shared_ptr<Texture> CreateTexture() const { return m_texture->Crop(m_rect); }

private:
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector4 m_border;
};

}  // namespace engine::ui
