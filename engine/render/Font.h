#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine::render {

// A font baked into an atlas texture (white pixels, coverage in alpha) with the metrics of each glyph,
// for world text and the UI. Codes 32 to 255 (ASCII and Latin-1) are baked; others draw as '?'.
class Font {
public:
    struct Glyph {
        // In the atlas, normalised, origin at the bottom left.
        Rect uv;
        // From the pen position on the baseline to the glyph's bottom-left corner, in pixels, y up.
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float advance = 0.0f;
    };

    // The engine's font (DejaVu Sans at 32 pixels), made on first use and shared.
    static std::shared_ptr<Font> Default();
    // Null (and logged) when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight);

    const std::string& name() const { return m_name; }
    float pixelHeight() const { return m_pixelHeight; }
    // Distance between baselines, in pixels.
    float lineHeight() const { return m_lineHeight; }
    float ascent() const { return m_ascent; }
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    const Glyph& GetGlyph(uint32_t code) const;
    // The width of one line of text in pixels.
    float MeasureLine(const std::u32string& line) const;

    // UTF-8 to code points; malformed bytes become U+FFFD.
    static std::u32string Decode(const std::string& utf8);

private:
    Font() = default;

    static constexpr uint32_t kFirst = 32;
    static constexpr uint32_t kCount = 224;

    std::string m_name;
    float m_pixelHeight = 0.0f;
    float m_lineHeight = 0.0f;
    float m_ascent = 0.0f;
    std::shared_ptr<Texture2D> m_texture;
    std::vector<Glyph> m_glyphs;
};

}  // namespace engine::render
