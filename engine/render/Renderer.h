#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Mesh.h"
#include "engine/render/Material.h"

namespace engine::render {

class Camera;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// One mesh drawn with one material: what a renderer hands the frame for a camera.
struct RenderItem {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 localToWorld = Matrix4x4::identity();
    std::shared_ptr<const Material> material;
};

// Base of everything drawn in the world. It holds the materials (shared, or instances of its own),
// the shadow flags and the world bounds, and registers with the render module while enabled.
class Renderer : public Behaviour {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Among transparent renderers at the same distance, a higher order draws later.
    int sortingOrder = 0;

    // The first material, shared or this renderer's instance; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material, made from the shared one on first use (named
    // "<name> (Instance)"); changing it changes nothing else. Null when there is no material.
    std::shared_ptr<Material> material();
    // Assigns a material as this renderer's own, without copying it.
    void SetMaterial(std::shared_ptr<Material> material);
    // Instances of every material, as material() makes them.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The axis-aligned box around what is drawn, in world space.
    virtual Bounds bounds() const = 0;
    // True when some camera drew it in the last rendered frame.
    bool isVisible() const { return m_visible; }

    // What to draw for this camera. The default draws renderMesh() with each material in turn.
    virtual void CollectRenderItems(const Camera& camera, std::vector<RenderItem>& items);

protected:
    Renderer() = default;
    // A copy shares its original's materials and makes instances of its own when asked.
    Renderer(const Renderer& other);

    void OnEnable() override;
    void OnDisable() override;

    // The mesh drawn by the default CollectRenderItems and its placement.
    virtual std::shared_ptr<const Mesh> renderMesh(const Camera& camera);
    virtual Matrix4x4 renderMatrix() const;
    // The material used when none is set; the default is white "Diffuse".
    virtual std::shared_ptr<Material> defaultMaterial() const;
    // The world box of a box in this object's local space.
    Bounds LocalToWorldBounds(const Bounds& local) const;

private:
    friend class RenderModule;
    friend class GlRenderer;

    std::shared_ptr<Material> InstanceAt(size_t index);

    std::vector<std::shared_ptr<Material>> m_materials;
    // Per slot: whether the material is this renderer's own instance.
    std::vector<bool> m_owned;
    bool m_visible = false;
    // Where the render module keeps it.
    size_t m_registryIndex = 0;
};

}  // namespace engine::render
