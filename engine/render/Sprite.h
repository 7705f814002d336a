#pragma once

#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine::render {

class Texture;

// A rectangle of a texture drawn as a flat picture (minimap icons, arrows, UI images). Shared asset.
class Sprite {
public:
    // rect in pixels of the texture; pivot normalised within it; pixelsPerUnit sets the size in the world.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

    std::string name;

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }
    const Vector2& pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // The rectangle in normalised texture coordinates.
    Rect uvRect() const;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.0f;
};

}  // namespace engine::render
