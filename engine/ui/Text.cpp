/*
 * Holds a string with its text settings and turns it into glyph rectangles in a draw list.
 * Populate asks Layout for the placed glyphs, and Layout runs the generator again only when
 * something it depends on differs from what the cache recorded. The preferred sizes go straight to
 * the generator and leave the cache alone.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

// The layout cache belongs to this instance; a copy lays itself out again.
Text::Text(const Text& other)
    : Graphic(other),
      font(other.font),
      fontSize(other.fontSize),
      lineSpacing(other.lineSpacing),
      alignment(other.alignment),
      horizontalOverflow(other.horizontalOverflow),
      verticalOverflow(other.verticalOverflow),
      resizeTextForBestFit(other.resizeTextForBestFit),
      resizeTextMinSize(other.resizeTextMinSize),
      resizeTextMaxSize(other.resizeTextMaxSize),
      m_text(other.m_text) {}

Font& Text::UsedFont() const {
    return font ? *font : UiModule::Instance().font();
}

TextGenerationSettings Text::Settings(float pixelsPerUnit) const {
    TextGenerationSettings s;
    s.fontSize = fontSize;
    s.pixelsPerUnit = pixelsPerUnit;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    return s;
}

const TextGenerator::Result& Text::Layout(float pixelsPerUnit) const {
    Font& used = UsedFont();
    const TextGenerationSettings settings = Settings(pixelsPerUnit);
    const Rect rect = rectTransform().rect();
    // The font is compared by address and by generation, so glyph rectangles taken from an earlier
    // generation of the same font are not reused. The returned reference points into the cache, so
    // its contents change with the next fresh layout.
    if (!m_cache.valid || m_cache.text != m_text || m_cache.settings != settings ||
        !(m_cache.rect == rect) || m_cache.font != &used || m_cache.fontGeneration != used.generation()) {
        m_cache.result = TextGenerator::Generate(used, m_text, rect, settings);
        m_cache.text = m_text;
        m_cache.settings = settings;
        m_cache.rect = rect;
        m_cache.font = &used;
        m_cache.fontGeneration = used.generation();
        m_cache.valid = true;
    }
    return m_cache.result;
}

// Measured at one pixel per unit and with no wrap width, so only the line breaks in the string
// split it.
float Text::preferredWidth() const {
    return TextGenerator::PreferredSize(UsedFont(), m_text, Settings(1.0f)).x;
}

float Text::preferredHeight() const {
    // A wrap width of 0 tells the generator not to wrap, which is what overflowing text needs.
    return TextGenerator::PreferredSize(
               UsedFont(), m_text, Settings(1.0f),
               horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : 0.0f)
        .y;
}

int Text::fontSizeUsed() const {
    // Before the first layout there is no result to read, so the requested size stands in.
    return m_cache.valid ? m_cache.result.fontSizeUsed : fontSize;
}

void Text::Populate(const GraphicDrawContext& context) const {
    if (m_text.empty()) {
        return;
    }
    Font& used = UsedFont();
    const TextGenerator::Result& layout = Layout(context.pixelsPerUnit);
    const uint32_t atlasId = context.list.UseTexture(used.atlas());
    // The layout stores atlas rectangles rather than texture coordinates; they are converted here,
    // at each draw.
    for (const PlacedGlyph& glyph : layout.glyphs) {
        context.AddRect(glyph.rect, used.AtlasUv(glyph.atlasRect), atlasId);
    }
}

}  // namespace engine::ui
