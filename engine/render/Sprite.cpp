/*
 * Describes a pixel rectangle of a texture as a sprite and converts it to texture coordinates.
 * Both factories end in the first one, which fills in every field.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine::render {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // The name has to be read before the texture pointer is moved away on the next line.
    sprite->name = texture ? texture->name : std::string();
    sprite->m_texture = std::move(texture);
    sprite->m_rect = rect;
    sprite->m_pivot = pivot;
    // Zero or a negative value falls back to 100, which keeps the scale usable as a divisor.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    const Rect whole = texture ? Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                               : Rect();
    return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

Rect Sprite::uvRect() const {
    // Without a texture or a size, the full range is returned instead of dividing by zero.
    if (!m_texture || m_texture->width() == 0 || m_texture->height() == 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const auto w = static_cast<float>(m_texture->width());
    const auto h = static_cast<float>(m_texture->height());
    // In a 128 by 64 texture, the rectangle (64, 0, 32, 32) becomes (0.5, 0, 0.25, 0.5).
    return {m_rect.x / w, m_rect.y / h, m_rect.width / w, m_rect.height / h};
}

}  // namespace engine::render
