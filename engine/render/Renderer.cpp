/*
 * Keeps a renderer's material slots and turns them, with a mesh and a matrix, into render items.
 * The slots live in two parallel vectors, materials and ownership flags, which every setter keeps
 * at the same length. Shared setters clear the flag, so the next request for an own material
 * clones the slot first; the other setters raise it, so no clone is made. Enabling and disabling
 * enter and leave the render module's registry.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"

namespace engine::render {

// All flags start false, even where the original owns its instance: both then point at that
// instance, and the copy clones it before handing it out. Visibility and registry index keep their
// defaults, because they describe the original's registration.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder),
      m_materials(other.m_materials),
      m_owned(other.m_materials.size(), false) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        m_owned.push_back(false);
        return;
    }
    m_materials.front() = std::move(material);
    // Clearing the flag matters when the slot held an own instance: otherwise material() would
    // hand out the new shared material itself.
    m_owned.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_owned.assign(m_materials.size(), false);
}

// The index must be below the slot count. A null slot stays null and unowned; a shared "Stone" is
// replaced in its slot by a copy named "Stone (Instance)", which later calls return unchanged.
std::shared_ptr<Material> Renderer::InstanceAt(size_t index) {
    std::shared_ptr<Material>& slot = m_materials[index];
    if (!slot || m_owned[index]) {
        return slot;
    }
    auto instance = std::make_shared<Material>(*slot);
    instance->name = slot->name + " (Instance)";
    slot = std::move(instance);
    m_owned[index] = true;
    return slot;
}

std::shared_ptr<Material> Renderer::material() { return m_materials.empty() ? nullptr : InstanceAt(0); }

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // SetSharedMaterial leaves at least one slot, even for a null material, so front() is valid
    // here. It also clears the flag, so this line has to come after it.
    m_owned.front() = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < m_materials.size(); ++i) {
        InstanceAt(i);
    }
    return m_materials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_owned.assign(m_materials.size(), true);
}

void Renderer::OnEnable() { RenderModule::Instance().Register(*this); }

void Renderer::OnDisable() {
    // Reset here so that a disabled renderer does not go on reporting the last frame's visibility.
    m_visible = false;
    if (RenderModule* module = RenderModule::Find()) {
        module->Unregister(*this);
    }
}

// With no mesh, CollectRenderItems adds nothing, so a subclass overrides either this or
// CollectRenderItems to be drawn.
std::shared_ptr<const Mesh> Renderer::renderMesh(const Camera& /*camera*/) { return nullptr; }

Matrix4x4 Renderer::renderMatrix() const { return transform().localToWorldMatrix(); }

std::shared_ptr<Material> Renderer::defaultMaterial() const {
    // Built on the first call and shared by every renderer that falls back to it, so a change to
    // it would show on all of them.
    static const auto fallback = std::make_shared<Material>("Diffuse");
    return fallback;
}

void Renderer::CollectRenderItems(const Camera& camera, std::vector<RenderItem>& items) {
    std::shared_ptr<const Mesh> mesh = renderMesh(camera);
    if (!mesh || mesh->triangles.empty()) {
        return;
    }
    const Matrix4x4 matrix = renderMatrix();
    if (m_materials.empty()) {
        items.push_back({std::move(mesh), matrix, defaultMaterial()});
        return;
    }
    // Each slot draws the whole mesh again: three slots give three items with the same mesh and
    // matrix. A null slot still draws, with the default material.
    for (const auto& material : m_materials) {
        items.push_back({mesh, matrix, material ? material : defaultMaterial()});
    }
}

Bounds Renderer::LocalToWorldBounds(const Bounds& local) const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Vector3 center = m.MultiplyPoint3x4(local.center);
    // The world box of a transformed box: each world half-extent is the sum of |M| times the local ones.
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        float sum = 0.0f;
        for (int col = 0; col < 3; ++col) {
            const float e = col == 0 ? local.extents.x : (col == 1 ? local.extents.y : local.extents.z);
            // Without the absolute value, negative matrix entries would shrink or invert the box.
            // Half-extents (1, 1, 1) turned 45 degrees about z give x = 0.707 + 0.707 = 1.414, the
            // same for y, and z = 1.
            sum += Mathf::Abs(m(row, col)) * e;
        }
        (row == 0 ? extents.x : (row == 1 ? extents.y : extents.z)) = sum;
    }
    Bounds world;
    world.center = center;
    world.extents = extents;
    return world;
}

}  // namespace engine::render
