#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine::render {
class Texture2D;
}

namespace engine::ui {

class Texture;

// The renderer's copies of UI textures: one Texture2D per UI texture, refreshed when the UI texture's
// version changes and dropped once the UI texture is gone.
class UiTextureCache {
public:
    UiTextureCache();
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    const std::shared_ptr<render::Texture2D>& Get(const std::shared_ptr<Texture>& texture);
    // Forgets the copies of textures that no longer exist.
    void Sweep();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::shared_ptr<render::Texture2D> copy;
        uint64_t version = 0;
    };

    std::unordered_map<uint32_t, Entry> m_entries;
};

}  // namespace engine::ui
