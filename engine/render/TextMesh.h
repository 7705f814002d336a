#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine::render {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

// Text in the world (marks over objects), on the object's XY plane facing -Z. One line of text at
// fontSize 0 and characterSize 1 is 1.3 units high; "\n" starts a new line.
class TextMesh final : public Renderer {
    ENGINE_COMPONENT(TextMesh)

public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : text(std::move(text)) {}
    // A copy has the text and settings; its geometry is its own.
    TextMesh(const TextMesh& other);

    std::string text;
    // 0: the font's own size, which reads as 13.
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();
    // Null: the engine's font.
    std::shared_ptr<Font> font;

    Bounds bounds() const override;
    void CollectRenderItems(const Camera& camera, std::vector<RenderItem>& items) override;

protected:
    std::shared_ptr<Material> defaultMaterial() const override;

private:
    std::shared_ptr<Font> usedFont() const { return font ? font : Font::Default(); }
    // World units per font pixel.
    float unitsPerPixel(const Font& f) const;
    void BuildMesh(Mesh& mesh) const;
    // The glyph quads for the current settings, built again only when a setting changed.
    const std::shared_ptr<Mesh>& CurrentMesh() const;

    struct Settings {
        std::string text;
        int fontSize = 0;
        float characterSize = 0.0f;
        float lineSpacing = 0.0f;
        TextAnchor anchor = TextAnchor::UpperLeft;
        TextAlignment alignment = TextAlignment::Left;
        Color color;
        const Font* font = nullptr;
        bool operator==(const Settings&) const = default;
    };
    mutable Settings m_built;
    mutable std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_drawMaterial;
};

}  // namespace engine::render
