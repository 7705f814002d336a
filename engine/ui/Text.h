#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {

class Font;

// A string drawn in its rectangle with the UI font (DejaVu Sans unless `font` is set). The glyph
// layout is kept until the string, the settings, the rectangle or the scale change.
class Text final : public Graphic {
    ENGINE_COMPONENT(Text)

public:
    Text() = default;
    Text(const Text& other);

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    std::shared_ptr<Font> font;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The size the string needs on one line per paragraph, and its height when wrapped at the
    // rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size the last layout used (differs from fontSize with best fit).
    int fontSizeUsed() const;

    void Populate(const GraphicDrawContext& context) const override;
    // The laid-out glyphs for a scale of `pixelsPerUnit` screen pixels per unit.
    const TextGenerator::Result& Layout(float pixelsPerUnit) const;

private:
    struct Cache {
        std::string text;
        TextGenerationSettings settings;
        Rect rect;
        uint32_t fontGeneration = 0;
        const Font* font = nullptr;
        bool valid = false;
        TextGenerator::Result result;
    };

    Font& UsedFont() const;
    TextGenerationSettings Settings(float pixelsPerUnit) const;

    std::string m_text;
    mutable Cache m_cache;
};

}  // namespace engine::ui
