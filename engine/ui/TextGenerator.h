#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class Font;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    // In layout units; glyphs are rasterised at fontSize × pixelsPerUnit pixels so they stay crisp.
    int fontSize = 14;
    float pixelsPerUnit = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Picks the largest size in [min, max] at which the whole text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    bool operator==(const TextGenerationSettings&) const = default;
};

// One glyph placed in the text's rectangle, in layout units.
struct PlacedGlyph {
    Rect rect;
    Rect atlasRect;
};

// Lays a UTF-8 string out in a rectangle: line breaks, word wrapping, alignment, truncation and best
// fit, all on the CPU. Bytes that are not valid UTF-8 show as U+FFFD.
class TextGenerator {
public:
    struct Result {
        std::vector<PlacedGlyph> glyphs;
        int fontSizeUsed = 0;
        int lineCount = 0;
        // The size of the laid-out block before truncation.
        Vector2 extent;
    };

    static Result Generate(Font& font, std::string_view text, const Rect& rect,
                           const TextGenerationSettings& settings);
    // The size the text needs without wrapping (or wrapped at `wrapWidth` when it is positive).
    static Vector2 PreferredSize(Font& font, std::string_view text, const TextGenerationSettings& settings,
                                 float wrapWidth = 0.0f);
    static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace engine::ui
