/*
 * Stores a texture's size, with negative values clamped to 0, and raises the version on each call,
 * even when the size stays the same.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine::render {

Texture::Texture(int width, int height) { SetDimensions(width, height); }

void Texture::SetDimensions(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    MarkChanged();
}

}  // namespace engine::render
