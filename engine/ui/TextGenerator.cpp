/*
 * Turns a UTF-8 string into positioned glyphs. The text is decoded, split into paragraphs, wrapped
 * into lines and measured as a block; best fit repeats this for several sizes before the chosen
 * one is placed in the rectangle. Glyphs are measured at a whole pixel size and scaled back to
 * layout units, so their widths compare directly with the rectangle. A preferred size comes from
 * the same block layout, without placing anything.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Font.h"

namespace engine::ui {
namespace {

struct Line {
    std::u32string text;
    float width = 0.0f;
};

// At least 1, so a tiny scale still asks the font for a positive size. Size 14 at 1.5 pixels per
// unit gives 21.
int PixelSize(int fontSize, float pixelsPerUnit) {
    return std::max(1, Mathf::RoundToInt(fontSize * pixelsPerUnit));
}

float Advance(Font& font, char32_t c, int px, float unit) {
    return font.GetGlyph(c, px).advance * unit;
}

float Width(Font& font, const std::u32string& text, int px, float unit) {
    float width = 0.0f;
    for (const char32_t c : text) {
        width += Advance(font, c, px, unit);
    }
    return width;
}

// The longest prefix of `word` (at least one character) that fits in `maxWidth`.
size_t FittingPrefix(Font& font, const std::u32string& word, int px, float unit, float maxWidth) {
    // The first character is taken even when it is too wide, so each cut shortens the word and the
    // wrapping loop comes to an end. The word must not be empty.
    size_t fit = 1;
    float width = Advance(font, word[0], px, unit);
    while (fit < word.size() && width + Advance(font, word[fit], px, unit) <= maxWidth) {
        width += Advance(font, word[fit], px, unit);
        ++fit;
    }
    return fit;
}

// Greedy wrapping at spaces; a word wider than a whole line is cut between characters.
void WrapParagraph(Font& font, const std::u32string& paragraph, int px, float unit, float maxWidth,
                   std::vector<Line>& lines) {
    // A width of zero or less means no wrapping: the paragraph stays one line.
    if (maxWidth <= 0.0f) {
        lines.push_back({paragraph, Width(font, paragraph, px, unit)});
        return;
    }
    std::vector<std::u32string> words;
    size_t start = 0;
    for (;;) {
        const size_t space = paragraph.find(U' ', start);
        // Consecutive spaces yield empty words, which put the extra spaces back when the line is
        // joined: "a", "" and "b" become "a", two spaces and "b".
        words.push_back(
            paragraph.substr(start, space == std::u32string::npos ? std::u32string::npos : space - start));
        if (space == std::u32string::npos) {
            break;
        }
        start = space + 1;
    }
    const size_t firstLine = lines.size();
    Line line;
    size_t w = 0;
    while (w < words.size()) {
        std::u32string& word = words[w];
        const std::u32string candidate = line.text.empty() ? word : line.text + U' ' + word;
        const float candidateWidth = Width(font, candidate, px, unit);
        // An empty word stands for an extra space and is taken even when it overruns the width, so
        // spaces alone do not open a new line.
        if (candidateWidth <= maxWidth || word.empty()) {
            line = {candidate, candidateWidth};
            ++w;
        } else if (!line.text.empty()) {
            // The word is not consumed here; the next pass tries it again on an empty line.
            lines.push_back(line);
            line = {};
        } else {
            // The head becomes a line of its own and the rest stays at the same index. With room
            // for four equal characters, "abcdefghij" gives "abcd" and "efgh", and "ij" can still
            // share its line with the next word.
            const size_t fit = FittingPrefix(font, word, px, unit, maxWidth);
            const std::u32string head = word.substr(0, fit);
            lines.push_back({head, Width(font, head, px, unit)});
            word.erase(0, fit);
            if (word.empty()) {
                ++w;
            }
        }
    }
    // An empty paragraph still yields one line, which keeps blank lines in the text and gives an
    // empty string the height of one line.
    if (!line.text.empty() || lines.size() == firstLine) {
        lines.push_back(line);
    }
}

// Carriage returns are dropped, so a \r\n pair breaks only once. What follows the last newline is
// wrapped too, even when it is empty: "a\n" gives two lines.
std::vector<Line> BreakLines(Font& font, const std::u32string& text, int px, float unit, float maxWidth) {
    std::vector<Line> lines;
    std::u32string paragraph;
    for (const char32_t c : text) {
        if (c == U'\n') {
            WrapParagraph(font, paragraph, px, unit, maxWidth, lines);
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph.push_back(c);
        }
    }
    WrapParagraph(font, paragraph, px, unit, maxWidth, lines);
    return lines;
}

// A wrapped text measured in layout units but not yet placed. Its extent is the widest line by the
// number of lines times lineHeight.
struct Block {
    std::vector<Line> lines;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    Vector2 extent;
};

Block Layout(Font& font, const std::u32string& text, int fontSize, const TextGenerationSettings& s,
             float wrapWidth) {
    const int px = PixelSize(fontSize, s.pixelsPerUnit);
    // Converts font pixels back to layout units: size 14 at 2 pixels per unit is measured at 28
    // pixels and scaled by 0.5. The lower bound keeps a scale of zero from dividing by zero.
    const float unit = 1.0f / std::max(s.pixelsPerUnit, 1e-4f);
    Block block;
    block.lines = BreakLines(font, text, px, unit, wrapWidth);
    // Line spacing stretches the step between lines but not the ascender, so the first baseline of
    // top-aligned text does not move with it.
    block.lineHeight = font.LineHeight(px) * unit * s.lineSpacing;
    block.ascender = font.Ascender(px) * unit;
    float widest = 0.0f;
    for (const Line& line : block.lines) {
        widest = std::max(widest, line.width);
    }
    block.extent = Vector2(widest, block.lineHeight * static_cast<float>(block.lines.size()));
    return block;
}

// Allows half a unit of slack in each direction; the truncation in Generate gives the height the
// same slack.
bool Fits(const Block& block, const Rect& rect) {
    return block.extent.x <= rect.width + 0.5f && block.extent.y <= rect.height + 0.5f;
}

}  // namespace

std::u32string TextGenerator::DecodeUtf8(std::string_view text) {
    return Utf8::Decode(text);
}

TextGenerator::Result TextGenerator::Generate(Font& font, std::string_view utf8, const Rect& rect,
                                              const TextGenerationSettings& s) {
    const std::u32string text = DecodeUtf8(utf8);
    // A wrap width of 0 would switch wrapping off, so an empty rectangle gets a tiny positive
    // width instead and its words are cut between characters.
    const float wrapWidth =
        s.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(rect.width, 1e-3f) : 0.0f;
    int fontSize = s.fontSize;
    Block block = Layout(font, text, fontSize, s, wrapWidth);
    if (s.resizeTextForBestFit) {
        // The largest size that fits, by bisection over whole sizes.
        int low = std::max(1, s.resizeTextMinSize);
        int high = std::max(low, s.resizeTextMaxSize);
        // The smallest size is the fallback when none fits. With a range of 10 to 40 the first try
        // is 25; if it fits the search goes on in 26 to 40, otherwise in 10 to 24. Halving relies
        // on a size that does not fit ruling out the larger ones.
        fontSize = low;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (Fits(Layout(font, text, mid, s, wrapWidth), rect)) {
                fontSize = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        block = Layout(font, text, fontSize, s, wrapWidth);
    }

    Result result;
    result.fontSizeUsed = fontSize;
    result.extent = block.extent;
    const int px = PixelSize(fontSize, s.pixelsPerUnit);
    const float unit = 1.0f / std::max(s.pixelsPerUnit, 1e-4f);
    size_t shown = block.lines.size();
    // A height of 50 with lines of 16 shows 50.5 / 16, cut down to 3 lines. The test on lineHeight
    // avoids dividing by zero, and BreakLines returns at least one line, which the clamp needs
    // because its lower bound is 1.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && block.lineHeight > 0.0f) {
        // Only whole lines that fit are kept, but never less than the first one.
        shown = std::clamp<size_t>(static_cast<size_t>((rect.height + 0.5f) / block.lineHeight), 1, shown);
    }
    result.lineCount = static_cast<int>(shown);
    const float blockHeight = block.lineHeight * static_cast<float>(shown);
    const float vertical = VerticalFraction(s.alignment);
    // Y grows upwards, so the block hangs from its top edge. A block of 48 in a height of 100
    // leaves 52: upper alignment starts at yMax, middle 26 below it and lower 52 below it. For a
    // block taller than the rectangle the remainder is negative, and the same formula lets it
    // overhang.
    const float top = rect.yMax() - (rect.height - blockHeight) * (1.0f - vertical);
    const float horizontal = HorizontalFraction(s.alignment);
    for (size_t l = 0; l < shown; ++l) {
        const Line& line = block.lines[l];
        const float baseline = top - block.ascender - block.lineHeight * static_cast<float>(l);
        float pen = rect.x + (rect.width - line.width) * horizontal;
        for (const char32_t c : line.text) {
            const Glyph glyph = font.GetGlyph(c, px);
            // A glyph without an area in the atlas draws nothing but still advances the pen.
            if (glyph.atlasRect.width > 0.0f) {
                result.glyphs.push_back({Rect(pen + glyph.offset.x * unit, baseline + glyph.offset.y * unit,
                                              glyph.size.x * unit, glyph.size.y * unit),
                                         glyph.atlasRect});
            }
            pen += glyph.advance * unit;
        }
    }
    return result;
}

// Measures at the fontSize of the settings; best fit plays no part here.
Vector2 TextGenerator::PreferredSize(Font& font, std::string_view text,
                                     const TextGenerationSettings& settings, float wrapWidth) {
    return Layout(font, DecodeUtf8(text), settings.fontSize, settings, wrapWidth).extent;
}

}  // namespace engine::ui
