#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

// One rasterised glyph of a font at one pixel size. Metrics are in pixels, y up from the baseline.
struct Glyph {
    // The glyph's bitmap in the atlas, in atlas pixels (empty for blanks).
    Rect atlasRect;
    // From the pen position on the baseline to the bitmap's bottom-left corner.
    Vector2 offset;
    Vector2 size;
    float advance = 0.0f;
};

// A TrueType font rasterised on the CPU into one glyph atlas texture (white, coverage in alpha).
// Glyphs are rendered on first use at each pixel size and kept; a full atlas grows, and past its
// largest size starts again empty, which `generation` reports so cached layouts are redone.
class Font {
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The DejaVu Sans face every UI text uses unless told otherwise.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    float Ascender(int pixelSize);
    float Descender(int pixelSize);
    float LineHeight(int pixelSize);

    const std::shared_ptr<Texture>& atlas() const { return m_atlas; }
    uint32_t generation() const { return m_generation; }
    // UVs of an atlas rectangle for the atlas's present size.
    Rect AtlasUv(const Rect& atlasRect) const;

private:
    struct Face;
    struct Metrics {
        float ascender = 0.0f;
        float descender = 0.0f;
        float lineHeight = 0.0f;
    };

    void SetSize(int pixelSize);
    const Metrics& MetricsFor(int pixelSize);
    Rect Pack(int width, int height);
    void ResetAtlas();

    std::unique_ptr<Face> m_face;
    std::shared_ptr<Texture> m_atlas;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::unordered_map<int, Metrics> m_metrics;
    int m_currentSize = 0;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
    uint32_t m_generation = 0;
};

}  // namespace engine::ui
