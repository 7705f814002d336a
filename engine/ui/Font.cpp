/*
 * Renders glyphs with FreeType on first request, packs the bitmaps into one texture and caches
 * them by size and character. GetGlyph() selects the size, loads the glyph, asks Pack() for a
 * place and copies the coverage there. The face holds a single current size, so SetSize() must run
 * before a load or a metrics read. Packing fills shelves from left to right and stacks them by
 * growing y.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace engine::ui {
namespace {
constexpr int kInitialAtlasSize = 512;
constexpr int kLargestAtlasSize = 4096;
// A pixel of empty space around each glyph keeps bilinear filtering from bleeding neighbours in.
constexpr int kPadding = 1;
constexpr int kSmallestSize = 1;
constexpr int kLargestSize = 512;
}  // namespace

// Defined here so that the header does not need the FreeType headers.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Font::Font(const std::string& path) : m_face(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&m_face->library) != 0) {
        throw std::runtime_error("FreeType could not start.");
    }
    if (FT_New_Face(m_face->library, path.c_str(), 0, &m_face->face) != 0) {
        // A constructor that throws gets no destructor call, so the library is released by hand.
        FT_Done_FreeType(m_face->library);
        throw std::runtime_error("Cannot open the font " + path);
    }
    m_atlas = std::make_shared<Texture>(kInitialAtlasSize, kInitialAtlasSize, Color32(255, 255, 255, 0));
}

Font::~Font() {
    // The face belongs to the library, so it must go first.
    FT_Done_Face(m_face->face);
    FT_Done_FreeType(m_face->library);
}

void Font::SetSize(int pixelSize) {
    if (m_currentSize != pixelSize) {
        FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(pixelSize));
        m_currentSize = pixelSize;
    }
}

const Font::Metrics& Font::MetricsFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kSmallestSize, kLargestSize);
    auto it = m_metrics.find(pixelSize);
    if (it == m_metrics.end()) {
        SetSize(pixelSize);
        const FT_Size_Metrics& m = m_face->face->size->metrics;
        Metrics metrics;
        // FreeType gives these in 1/64 pixel, so a stored 1216 means 19 pixels.
        metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
        metrics.descender = static_cast<float>(m.descender) / 64.0f;
        metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
        it = m_metrics.emplace(pixelSize, metrics).first;
    }
    return it->second;
}

float Font::Ascender(int pixelSize) {
    return MetricsFor(pixelSize).ascender;
}
float Font::Descender(int pixelSize) {
    return MetricsFor(pixelSize).descender;
}
float Font::LineHeight(int pixelSize) {
    return MetricsFor(pixelSize).lineHeight;
}

// The reference stays valid while other glyphs are added, but a later call that resets the atlas
// clears the map and ends it.
const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kSmallestSize, kLargestSize);
    // The size fills the upper 32 bits and the character the lower: size 16 with U+0041 gives
    // 0x1000000041, so no two pairs share a key.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) {
        return it->second;
    }
    SetSize(pixelSize);
    Glyph glyph;
    if (FT_Load_Char(m_face->face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = m_face->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.size = Vector2(static_cast<float>(w), static_cast<float>(h));
        // bitmap_top is the height of the top edge above the baseline, so subtracting the rows
        // gives the bottom edge. A top of 10 with 12 rows gives -2, two pixels below the baseline.
        glyph.offset =
            Vector2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h));
        // Blanks such as a space have no bitmap; they keep their advance and take no atlas room.
        if (w > 0 && h > 0) {
            glyph.atlasRect = Pack(w, h);
            const int x0 = static_cast<int>(glyph.atlasRect.x);
            const int y0 = static_cast<int>(glyph.atlasRect.y);
            // FreeType's rows run top down; the atlas's run bottom up.
            for (int row = 0; row < h; ++row) {
                const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                for (int column = 0; column < w; ++column) {
                    m_atlas->SetPixel(x0 + column, y0 + h - 1 - row, Color32(255, 255, 255, source[column]));
                }
            }
            m_atlas->Apply();
        }
    }
    // A glyph that failed to load is stored too, with zero size and advance, so it is not tried
    // again until a reset.
    return m_glyphs.emplace(key, glyph).first->second;
}

Rect Font::Pack(int width, int height) {
    for (;;) {
        // The shelf is full, so a new one starts above its tallest glyph.
        if (m_shelfX + width + kPadding > m_atlas->width()) {
            m_shelfY += m_shelfHeight + kPadding;
            m_shelfX = 0;
            m_shelfHeight = 0;
        }
        if (m_shelfY + height + kPadding <= m_atlas->height() && width + kPadding <= m_atlas->width()) {
            break;
        }
        // Only the height doubles, from 512 through 1024 and 2048 to 4096; the width stays the
        // same, so shelves keep their layout.
        if (m_atlas->height() < kLargestAtlasSize) {
            // Growing keeps every packed glyph where it is; only UVs change with the size.
            m_atlas->Resize(m_atlas->width(), m_atlas->height() * 2);
            continue;
        }
        ResetAtlas();
        // Even an empty atlas cannot hold this bitmap, and without this exit the loop would never
        // end.
        if (width + kPadding > m_atlas->width() || height + kPadding > m_atlas->height()) {
            return {};
        }
    }
    const Rect placed(static_cast<float>(m_shelfX + kPadding), static_cast<float>(m_shelfY + kPadding),
                      static_cast<float>(width), static_cast<float>(height));
    m_shelfX += width + kPadding;
    m_shelfHeight = std::max(m_shelfHeight, height);
    return placed;
}

void Font::ResetAtlas() {
    m_glyphs.clear();
    m_atlas->Fill(Color32(255, 255, 255, 0));
    m_atlas->Apply();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    // Atlas rectangles handed out earlier now point at erased pixels; the new number tells their
    // holders. Growth leaves the number alone because rectangles stay in place.
    ++m_generation;
}

// Must be computed again after growth: y 256 is 0.5 in a 512-pixel-high atlas but 0.25 once it is
// 1024 high.
Rect Font::AtlasUv(const Rect& atlasRect) const {
    const float w = static_cast<float>(m_atlas->width());
    const float h = static_cast<float>(m_atlas->height());
    return {atlasRect.x / w, atlasRect.y / h, atlasRect.width / w, atlasRect.height / h};
}

}  // namespace engine::ui
