#pragma once

#include <cstdint>
#include <string>

namespace engine::render {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// An image the renderer samples. Textures are shared assets (held in std::shared_ptr); the renderer
// keeps their GPU copies and uploads again when `version()` changes.
class Texture {
public:
    virtual ~Texture() = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint64_t version() const { return m_version; }

protected:
    Texture(int width, int height);
    Texture(const Texture&) = default;
    void SetDimensions(int width, int height);
    void MarkChanged() { ++m_version; }

private:
    int m_width = 0;
    int m_height = 0;
    uint64_t m_version = 0;
};

}  // namespace engine::render
