/*
 * Collects one frame's quads and shares ownership of the textures they name, which keeps those
 * alive until Clear().
 */
#include "engine/ui/DrawList.h"

#include <algorithm>

namespace engine::ui {

void DrawList::Clear() {
    m_quads.clear();
    m_textures.clear();
}

uint32_t DrawList::UseTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        // Id 0 means plain colour, so a null texture is not listed.
        return 0;
    }
    // A frame names a handful of textures, so a linear search beats hashing.
    const bool listed =
        std::any_of(m_textures.begin(), m_textures.end(),
                    [&](const std::shared_ptr<Texture>& t) { return t->id() == texture->id(); });
    if (!listed) {
        m_textures.push_back(texture);
    }
    return texture->id();
}

// The pointer is borrowed from the list; null means the id was not listed since the last Clear().
const Texture* DrawList::FindTexture(uint32_t id) const {
    for (const auto& texture : m_textures) {
        if (texture->id() == id) {
            return texture.get();
        }
    }
    return nullptr;
}

}  // namespace engine::ui
