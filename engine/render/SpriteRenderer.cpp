/*
 * Turns a sprite into a tinted, textured quad for the renderer. LocalRect derives the quad's
 * corners from the sprite's pixel size, pivot and scale, and both the bounds and the draw path
 * start from it, so they agree on the size. Without a sprite the bounds shrink to a point at the
 * object's position and nothing is drawn. The quad and the draw material are refilled on each
 * collection, so changed fields show up without any notification.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine::render {

// The mesh and draw material are left null on purpose: both are rewritten in place, so sharing
// them would let one renderer overwrite the other's quad.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Renderer(other), sprite(other.sprite), color(other.color), flipX(other.flipX), flipY(other.flipY) {}

bool SpriteRenderer::LocalRect(Vector2& min, Vector2& max) const {
    if (!sprite) {
        return false;
    }
    const Rect& r = sprite->rect();
    const float ppu = sprite->pixelsPerUnit();
    // The pivot is a fraction of the sprite's size and lands on the local origin. A 64x32 sprite
    // at 32 pixels per unit with pivot (0.5, 0.5) spans (-1, -0.5) to (1, 0.5).
    min = Vector2(-sprite->pivot().x * r.width / ppu, -sprite->pivot().y * r.height / ppu);
    max = min + Vector2(r.width / ppu, r.height / ppu);
    return true;
}

Bounds SpriteRenderer::bounds() const {
    Vector2 min, max;
    if (!LocalRect(min, max)) {
        return Bounds(transform().position(), Vector3::zero());
    }
    Bounds local;
    local.SetMinMax({min.x, min.y, 0.0f}, {max.x, max.y, 0.0f});
    return LocalToWorldBounds(local);
}

void SpriteRenderer::CollectRenderItems(const Camera& /*camera*/, std::vector<RenderItem>& items) {
    Vector2 min, max;
    if (!LocalRect(min, max)) {
        return;
    }
    if (!m_mesh) {
        m_mesh = std::make_shared<Mesh>();
    }
    Rect uv = sprite->uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    // Flipping swaps texture coordinates and leaves the corners alone, so the winding and the
    // bounds stay the same.
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    Mesh& m = *m_mesh;
    m.vertices = {{min.x, min.y, 0.0f}, {min.x, max.y, 0.0f}, {max.x, max.y, 0.0f}, {max.x, min.y, 0.0f}};
    m.normals.assign(4, Vector3::back());
    m.colors.assign(4, color);
    m.uv = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    // Bottom-left, top-left, top-right: clockwise seen from -Z.
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.RecalculateBounds();

    // The texture goes on a private copy, because the base may be shared and the fallback is one
    // object for all sprite renderers. Copying again each time picks up later edits to the base.
    const std::shared_ptr<Material> base = sharedMaterial() ? sharedMaterial() : defaultMaterial();
    if (!m_drawMaterial) {
        m_drawMaterial = std::make_shared<Material>(*base);
    } else {
        *m_drawMaterial = *base;
    }
    m_drawMaterial->SetMainTexture(sprite->texture());
    items.push_back({m_mesh, transform().localToWorldMatrix(), m_drawMaterial});
}

std::shared_ptr<Material> SpriteRenderer::defaultMaterial() const {
    static const auto fallback = std::make_shared<Material>("Sprites/Default");
    return fallback;
}

}  // namespace engine::render
