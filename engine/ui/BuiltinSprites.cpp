/*
 * Draws the widget pictures in code. A shape is a signed distance function, which Shape samples at
 * pixel centres and turns into antialiased alpha. The constructor fills the map of named sprites,
 * and the lookups only read it. LabelledTile keeps a second map that grows on demand and lays out
 * its text with the font given to the constructor, so that font must outlive this object. Pixel
 * rows count upwards, so a larger y is higher in the picture.
 */
#include "engine/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/core/Mathf.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {
namespace {

constexpr int kSize = 32;

// Coverage of a pixel by a shape given as a signed distance (negative inside), antialiased over a pixel.
uint8_t Coverage(float distance) {
    // A pixel centre right on the outline (distance 0) gives 0.5 * 255 + 0.5 = 128. Half a pixel
    // or more inside gives 255, half a pixel or more outside gives 0. The added 0.5 rounds where
    // the cast alone would cut off.
    return static_cast<uint8_t>(Mathf::Clamp01(0.5f - distance) * 255.0f + 0.5f);
}

std::shared_ptr<Texture> Shape(int size, const std::function<float(float, float)>& distance,
                               Color32 color = {255, 255, 255, 255}) {
    auto texture = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t a = Coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // Only alpha carries the shape; the colour stays the same in pixels that are fully
            // transparent.
            texture->SetPixel(x, y,
                              Color32(color.r, color.g, color.b, static_cast<uint8_t>(a * color.a / 255)));
        }
    }
    return texture;
}

// Measures the distance to a box shrunk by the radius, then takes the radius off, which rounds the
// corners. With size 32 and radius 8, the corner (0, 0) has qx = qy = 8 and gives 11.3 - 8 = 3.3,
// outside; the centre gives -8 - 8 = -16.
float RoundedBox(float x, float y, float size, float radius) {
    const float half = size * 0.5f;
    const float qx = std::abs(x - half) - (half - radius);
    const float qy = std::abs(y - half) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the nearest point of the line from a to b. Clamping t to the ends gives the stroke
// round caps. The points must differ, because their squared distance is the divisor.
float Segment(float x, float y, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 p(x, y);
    const Vector2 ab = b - a;
    const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / ab.sqrMagnitude());
    return Vector2::Distance(p, a + ab * t) - halfWidth;
}

// Inside a triangle given counter-clockwise: the largest signed distance to its edges.
float Triangle(float x, float y, Vector2 a, Vector2 b, Vector2 c) {
    // The normal is the edge direction turned clockwise, which points outwards only for
    // counter-clockwise corners. In the other order the sign flips and the inside counts as
    // outside.
    auto edge = [&](Vector2 p0, Vector2 p1) {
        const Vector2 n = Vector2(p1.y - p0.y, p0.x - p1.x).normalized();
        return Vector2::Dot(Vector2(x, y) - p0, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

}  // namespace

BuiltinSprites::BuiltinSprites(Font& font) : m_font(font) {
    const float s = static_cast<float>(kSize);
    Add("White", std::make_shared<Texture>(4, 4, Color32(255, 255, 255, 255)));
    // Each sliced border is wider than the corner radius (10 against 8 here, 6 against 4 below),
    // so the whole curve lies within the part that is not stretched.
    Add("UISprite", Shape(kSize, [&](float x, float y) { return RoundedBox(x, y, s, 8.0f); }), 10.0f);
    Add("Background", Shape(kSize, [&](float x, float y) { return RoundedBox(x, y, s, 4.0f); }), 6.0f);
    auto field = Shape(kSize, [&](float x, float y) { return RoundedBox(x, y, s, 3.0f); });
    for (int y = 2; y < kSize - 2; ++y) {
        for (int x = 2; x < kSize - 2; ++x) {
            // A lighter face inside a darker frame.
            if (RoundedBox(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, s, 3.0f) < -2.0f) {
                field->SetPixel(x, y, Color32(245, 245, 245, 255));
            } else if (field->GetPixel(x, y).a > 0) {
                field->SetPixel(x, y, Color32(160, 160, 160, field->GetPixel(x, y).a));
            }
        }
    }
    Add("InputFieldBackground", field, 6.0f);
    // The radius is one pixel less than half the picture, which leaves room for the soft edge.
    Add("Knob",
        Shape(kSize, [&](float x, float y) { return std::hypot(x - s / 2, y - s / 2) - (s / 2 - 1); }));
    Add("Circle", Shape(64, [&](float x, float y) { return std::hypot(x - 32.0f, y - 32.0f) - 31.0f; }));
    Add("Ring", Shape(64, [&](float x, float y) {
            const float angle = std::atan2(y - 32.0f, x - 32.0f) * Mathf::Rad2Deg;
            // A gap in the upper right shows which way a spinner turns.
            if (angle > 0.0f && angle < 60.0f) {
                // A positive distance of a pixel means no coverage, so the gap is cut without
                // antialiasing.
                return 1.0f;
            }
            // The band is centred on radius 24 and reaches 5 to either side, from 19 to 29.
            return std::abs(std::hypot(x - 32.0f, y - 32.0f) - 24.0f) - 5.0f;
        }));
    // The smaller of two distances is the union of the shapes. Both strokes share the point (13,
    // 8), where their round caps make a smooth joint.
    Add("Checkmark", Shape(kSize, [&](float x, float y) {
            return std::min(Segment(x, y, {6, 16}, {13, 8}, 2.5f), Segment(x, y, {13, 8}, {26, 25}, 2.5f));
        }));
    Add("Cross", Shape(kSize, [&](float x, float y) {
            return std::min(Segment(x, y, {7, 7}, {25, 25}, 2.5f), Segment(x, y, {7, 25}, {25, 7}, 2.5f));
        }));
    // The flat side is at y = 22 and the tip at y = 10, so the arrow points down.
    Add("DropdownArrow", Shape(kSize, [&](float x, float y) {
            return Triangle(x, y, {6, 22}, {16, 10}, {26, 22});
        }));
    Add("ArrowLeft", Shape(kSize, [&](float x, float y) {
            return Triangle(x, y, {22, 26}, {8, 16}, {22, 6});
        }));
    Add("ArrowRight", Shape(kSize, [&](float x, float y) {
            return Triangle(x, y, {10, 6}, {24, 16}, {10, 26});
        }));
}

// The size is read before the texture is moved away, and the name is copied into the sprite before
// it is moved into the key. If a name is added twice, emplace keeps the first sprite.
void BuiltinSprites::Add(std::string name, std::shared_ptr<Texture> texture, float border) {
    const Rect whole(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite =
        std::make_shared<Sprite>(name, std::move(texture), whole, Vector4(border, border, border, border));
    m_sprites.emplace(std::move(name), std::move(sprite));
}

const std::shared_ptr<Sprite>& BuiltinSprites::Get(std::string_view name) const {
    const auto it = m_sprites.find(name);
    if (it == m_sprites.end()) {
        throw std::out_of_range("No built-in sprite is called \"" + std::string(name) + "\".");
    }
    return it->second;
}

bool BuiltinSprites::Has(std::string_view name) const {
    return m_sprites.find(name) != m_sprites.end();
}

// The map is ordered, so the names come out sorted and not in the order they were added.
std::vector<std::string> BuiltinSprites::names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : m_sprites) {
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<Sprite> BuiltinSprites::LabelledTile(std::string_view label, const Color& background,
                                                     int size) {
    const Color32 fill(background);
    // The key uses the 8-bit colour, so colours that convert to the same bytes share a tile. "OK"
    // on opaque red at 128 gives "OK#255,0,0,255@128". The size is the one asked for, before the
    // minimum below is applied.
    std::string key = std::string(label) + "#" + std::to_string(fill.r) + "," + std::to_string(fill.g) + "," +
                      std::to_string(fill.b) + "," + std::to_string(fill.a) + "@" + std::to_string(size);
    if (const auto it = m_tiles.find(key); it != m_tiles.end()) {
        return it->second;
    }
    size = std::max(size, 8);
    auto texture = std::make_shared<Texture>(size, size, fill);
    TextGenerationSettings settings;
    settings.alignment = TextAnchor::MiddleCenter;
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 4;
    settings.resizeTextMaxSize = size / 3;
    // Leaves a margin of 8 % on each side: at size 128 the text area starts at 10.24 and is 107.52
    // wide, and the font size is at most 42.
    const Rect area(size * 0.08f, size * 0.08f, size * 0.84f, size * 0.84f);
    const TextGenerator::Result layout = TextGenerator::Generate(m_font, label, area, settings);
    const Texture& atlas = *m_font.atlas();
    // Glyph coverage is blended over the tile in white, pixel for pixel from the atlas.
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const int x0 = Mathf::RoundToInt(glyph.rect.x);
        const int y0 = Mathf::RoundToInt(glyph.rect.y);
        for (int y = 0; y < static_cast<int>(glyph.atlasRect.height); ++y) {
            for (int x = 0; x < static_cast<int>(glyph.atlasRect.width); ++x) {
                const float a = atlas
                                    .GetPixel(static_cast<int>(glyph.atlasRect.x) + x,
                                              static_cast<int>(glyph.atlasRect.y) + y)
                                    .a /
                                255.0f;
                const Color under = texture->GetPixel(x0 + x, y0 + y);
                Color blended = Color::Lerp(under, Color::white(), a);
                // Lerp mixes alpha as well, so alpha is set separately to the larger of tile and
                // glyph. An opaque tile stays opaque, and text still shows on a transparent one.
                blended.a = std::max(under.a, a);
                texture->SetPixel(x0 + x, y0 + y, Color32(blended));
            }
        }
    }
    texture->Apply();
    auto sprite = Sprite::Create(std::string(label), std::move(texture));
    // Nothing removes entries from this map, so a tile lives as long as this object, and later
    // calls return the same shared sprite.
    m_tiles.emplace(std::move(key), sprite);
    return sprite;
}

}  // namespace engine::ui
