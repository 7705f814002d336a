/*
 * Mirrors UI textures for the renderer, keyed by texture id. Get uploads pixels again only when
 * the stored version differs, and UiOverlay calls Sweep after its last quad to drop entries whose
 * weak source has expired.
 */
#include "engine/ui/UiTextureCache.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

UiTextureCache::UiTextureCache() = default;

UiTextureCache::~UiTextureCache() = default;

const std::shared_ptr<render::Texture2D>& UiTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    Entry& entry = m_entries[texture->id()];
    if (entry.copy && entry.version == texture->version()) {
        return entry.copy;
    }
    // A change of pixels alone writes into the existing Texture2D, so its holders see it; a 64x64
    // texture that becomes 128x64 gets a new one.
    if (!entry.copy || entry.copy->width() != texture->width() || entry.copy->height() != texture->height()) {
        entry.copy = std::make_shared<render::Texture2D>(texture->width(), texture->height());
        entry.copy->name = "UI texture";
        // Sprites and glyphs sit side by side in atlases: repeating would bleed the far edge in.
        entry.copy->wrapMode = render::TextureWrapMode::Clamp;
    }
    entry.copy->SetPixels32(texture->pixels());
    entry.copy->Apply();
    entry.source = texture;
    entry.version = texture->version();
    return entry.copy;
}

void UiTextureCache::Sweep() {
    std::erase_if(m_entries, [](const auto& item) { return item.second.source.expired(); });
}

}  // namespace engine::ui
