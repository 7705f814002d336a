/*
 * Turns a TrueType file into a glyph atlas texture and a table of metrics, using stb_truetype.
 * Load reads the file, bakes the glyphs into a coverage bitmap and converts stb's y-down boxes
 * into y-up texture rectangles and offsets; Default does this once for a shared font. GetGlyph and
 * MeasureLine then only read the table, which is indexed by code minus kFirst.
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine::render {
namespace {
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kAtlasSize = 512;
}  // namespace

std::shared_ptr<Font> Font::Default() {
    // The atlas is immutable once baked, so one copy serves every engine run of the process.
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // Concurrent first callers wait here until the font is complete, so none sees it half filled.
    std::call_once(once, [] {
        font = Load(kDefaultFontPath, 32.0f);
        if (!font) {
            // Text then draws nothing, but every caller still gets a font with sane metrics.
            font = std::shared_ptr<Font>(new Font());
            font->m_name = "missing";
            font->m_pixelHeight = 32.0f;
            font->m_lineHeight = 38.0f;
            font->m_ascent = 30.0f;
            font->m_texture = std::make_shared<Texture2D>(1, 1, Color32(0, 0, 0, 0));
            // The table gets its full size even without a font, because GetGlyph indexes it
            // without a further check.
            font->m_glyphs.assign(kCount, Glyph{});
        }
    });
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty buffer, which the next test catches. stb keeps
    // pointers into this buffer, so it has to outlive the use of info.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        Log::Error("Font: cannot read a font from " + path);
        return nullptr;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(kCount);
    if (stbtt_BakeFontBitmap(data.data(), 0, pixelHeight, coverage.data(), kAtlasSize, kAtlasSize,
                             static_cast<int>(kFirst), static_cast<int>(kCount), baked.data()) == 0) {
        Log::Error("Font: the glyphs of " + path + " do not fit the atlas");
        return nullptr;
    }

    auto font = std::shared_ptr<Font>(new Font());
    font->m_name = path;
    font->m_pixelHeight = pixelHeight;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    font->m_ascent = static_cast<float>(ascent) * scale;
    // Descent is negative in font units, so subtracting it adds the part below the baseline. With
    // ascent 1900, descent -500, no gap and 32 pixels, the scale is 32 / 2400 and the line height
    // comes to 32.
    font->m_lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;

    // The bitmap comes top row first; the texture keeps row 0 at the bottom.
    font->m_texture = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, Color32(255, 255, 255, 0));
    font->m_texture->name = "Font Texture";
    for (int y = 0; y < kAtlasSize; ++y) {
        for (int x = 0; x < kAtlasSize; ++x) {
            const unsigned char alpha = coverage[static_cast<size_t>(y) * kAtlasSize + static_cast<size_t>(x)];
            font->m_texture->SetPixel32(x, kAtlasSize - 1 - y, Color32(255, 255, 255, alpha));
        }
    }
    font->m_texture->Apply();

    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    font->m_glyphs.reserve(kCount);
    for (const stbtt_bakedchar& c : baked) {
        Glyph glyph;
        glyph.width = static_cast<float>(c.x1 - c.x0);
        glyph.height = static_cast<float>(c.y1 - c.y0);
        // y1 is the box's lower edge in the y-down bitmap, so it becomes the bottom of the flipped
        // rectangle: y1 = 128 in the 512 atlas gives v = 0.75.
        glyph.uv = Rect(c.x0 * inv, 1.0f - c.y1 * inv, glyph.width * inv, glyph.height * inv);
        glyph.offsetX = c.xoff;
        // yoff is from the baseline down to the glyph's top, in a y-down bitmap.
        glyph.offsetY = -(c.yoff + glyph.height);
        glyph.advance = c.xadvance;
        font->m_glyphs.push_back(glyph);
    }
    return font;
}

// 'A' (65) reads entry 33; a code outside the baked range reads the entry of '?', so the index
// stays within the table.
const Font::Glyph& Font::GetGlyph(uint32_t code) const {
    if (code < kFirst || code >= kFirst + kCount) {
        code = '?';
    }
    return m_glyphs[code - kFirst];
}

// Sums the advances without kerning. A line break has no special meaning here and would count as a
// '?', so text has to be split into lines first.
float Font::MeasureLine(const std::u32string& line) const {
    float width = 0.0f;
    for (const char32_t code : line) {
        width += GetGlyph(code).advance;
    }
    return width;
}

std::u32string Font::Decode(const std::string& utf8) {
    return Utf8::Decode(utf8);
}

}  // namespace engine::render
