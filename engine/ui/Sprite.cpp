/*
 * Ties a named pixel rectangle to a shared texture that must not be null, and converts that
 * rectangle to texture coordinates.
 */
#include "engine/ui/Sprite.h"

#include <stdexcept>

namespace engine::ui {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector4 border)
    : m_name(std::move(name)), m_texture(std::move(texture)), m_rect(rect), m_border(border) {
    if (!m_texture) {
        throw std::invalid_argument("A sprite needs a texture.");
    }
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture) {
    const Rect whole(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

// Divides by the texture's current size, so the result changes if the texture is resized: x = 32
// in a texture 128 wide gives 0.25.
Rect Sprite::uv() const {
    const float w = static_cast<float>(m_texture->width());
    const float h = static_cast<float>(m_texture->height());
    return {m_rect.x / w, m_rect.y / h, m_rect.width / w, m_rect.height / h};
}

}  // namespace engine::ui
