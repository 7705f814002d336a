/*
 * Lays out a string as one textured quad per visible glyph and hands the result to the renderer.
 * The text is decoded, split into lines, measured in font pixels, placed by anchor and alignment,
 * and scaled to world units as the vertices are written. Bounds and drawing both go through
 * CurrentMesh, which keeps the built mesh together with the settings it was built from and
 * rebuilds when they differ. Text without visible glyphs has point-sized bounds and adds no render
 * item.
 */
#include "engine/render/TextMesh.h"

#include <vector>

#include "engine/core/Transform.h"

namespace engine::render {
namespace {

// Starts with one empty line, so the result is never empty: "" gives one line, and "a\n" gives
// two, the second empty but still counted in the block's height.
std::vector<std::u32string> SplitLines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (const char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

// The cached mesh, its settings and the draw material are not copied, so the copy builds its own
// on first use.
TextMesh::TextMesh(const TextMesh& other)
    : Renderer(other),
      text(other.text),
      fontSize(other.fontSize),
      characterSize(other.characterSize),
      lineSpacing(other.lineSpacing),
      anchor(other.anchor),
      alignment(other.alignment),
      color(other.color),
      font(other.font) {}

// A line is lineHeight() pixels high, so that factor cancels out: with fontSize 26 and
// characterSize 1 a line is 0.1 * 26 = 2.6 units high, whatever the font's pixel size.
float TextMesh::unitsPerPixel(const Font& f) const {
    const float size = fontSize > 0 ? static_cast<float>(fontSize) : 13.0f;
    return characterSize * 0.1f * size / f.lineHeight();
}

void TextMesh::BuildMesh(Mesh& mesh) const {
    mesh.Clear();
    const std::shared_ptr<Font> f = usedFont();
    const std::vector<std::u32string> lines = SplitLines(Font::Decode(text));
    const float scale = unitsPerPixel(*f);
    const float lineHeight = f->lineHeight() * lineSpacing;
    float widest = 0.0f;
    for (const auto& line : lines) {
        widest = std::max(widest, f->MeasureLine(line));
    }
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The anchors are declared row by row, three to a row, so the order of the enum matters here.
    // MiddleRight is 5: column 2 and row 1, which puts the left edge at -widest and the top at
    // half the block's height.
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    // The block's top-left corner relative to the object's origin, in font pixels.
    const float left = -widest * 0.5f * static_cast<float>(column);
    const float top = blockHeight * 0.5f * static_cast<float>(row);

    for (size_t i = 0; i < lines.size(); ++i) {
        const float lineWidth = f->MeasureLine(lines[i]);
        // Alignment counts 0, 1, 2 and shifts the line by that many halves of its spare width.
        // With a widest line of 100 and this one 60, the pen starts 0, 20 or 40 pixels in.
        float pen = left + (widest - lineWidth) * 0.5f * static_cast<float>(alignment);
        const float baseline = top - f->ascent() - lineHeight * static_cast<float>(i);
        for (const char32_t code : lines[i]) {
            const Font::Glyph& g = f->GetGlyph(code);
            // Glyphs without an area, such as a space, get no quad but still move the pen.
            if (g.width > 0.0f && g.height > 0.0f) {
                const float x0 = (pen + g.offsetX) * scale, x1 = (pen + g.offsetX + g.width) * scale;
                const float y0 = (baseline + g.offsetY) * scale, y1 = (baseline + g.offsetY + g.height) * scale;
                // Read before the insert, so that the six indices refer to the four vertices added
                // next.
                const auto a = static_cast<uint32_t>(mesh.vertices.size());
                mesh.vertices.insert(mesh.vertices.end(), {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}});
                mesh.uv.insert(mesh.uv.end(), {{g.uv.xMin(), g.uv.yMin()}, {g.uv.xMin(), g.uv.yMax()},
                                               {g.uv.xMax(), g.uv.yMax()}, {g.uv.xMax(), g.uv.yMin()}});
                mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
            }
            pen += g.advance;
        }
    }
    mesh.normals.assign(mesh.vertices.size(), Vector3::back());
    mesh.colors.assign(mesh.vertices.size(), color);
    mesh.RecalculateBounds();
}

// The font is compared by its address, and by the one really used, so a change of the default font
// also leads to a rebuild. The colour takes part because it is baked into the vertices.
const std::shared_ptr<Mesh>& TextMesh::CurrentMesh() const {
    Settings now{text, fontSize, characterSize, lineSpacing, anchor, alignment, color, usedFont().get()};
    if (!m_mesh || !(now == m_built)) {
        if (!m_mesh) {
            m_mesh = std::make_shared<Mesh>();
        }
        BuildMesh(*m_mesh);
        m_built = std::move(now);
    }
    return m_mesh;
}

Bounds TextMesh::bounds() const {
    const Mesh& mesh = *CurrentMesh();
    return mesh.vertices.empty() ? Bounds(transform().position(), Vector3::zero()) : LocalToWorldBounds(mesh.bounds());
}

void TextMesh::CollectRenderItems(const Camera& /*camera*/, std::vector<RenderItem>& items) {
    // This call also brings m_mesh up to date, so it has to come before m_mesh is pushed below.
    if (CurrentMesh()->triangles.empty()) {
        return;
    }
    const std::shared_ptr<Material> base = sharedMaterial() ? sharedMaterial() : defaultMaterial();
    // The font's texture is set on a private copy, so a shared material or the common fallback
    // keeps its own.
    if (!m_drawMaterial) {
        m_drawMaterial = std::make_shared<Material>(*base);
    } else {
        *m_drawMaterial = *base;
    }
    m_drawMaterial->SetMainTexture(usedFont()->texture());
    items.push_back({m_mesh, transform().localToWorldMatrix(), m_drawMaterial});
}

std::shared_ptr<Material> TextMesh::defaultMaterial() const {
    static const auto fallback = std::make_shared<Material>("GUI/Text Shader");
    return fallback;
}

}  // namespace engine::render
