#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::render {

// Draws a sprite flat on the object's XY plane, facing -Z, tinted by `color`.
class SpriteRenderer final : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)

public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : sprite(std::move(sprite)) {}
    // A copy has the sprite and settings; its geometry is its own.
    SpriteRenderer(const SpriteRenderer& other);

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
    void CollectRenderItems(const Camera& camera, std::vector<RenderItem>& items) override;

protected:
    std::shared_ptr<Material> defaultMaterial() const override;

private:
    // The quad's corners in local space: min and max.
    bool LocalRect(Vector2& min, Vector2& max) const;

    std::shared_ptr<Mesh> m_mesh;
    // The material as drawn: the renderer's material with the sprite's texture.
    std::shared_ptr<Material> m_drawMaterial;
};

}  // namespace engine::render
