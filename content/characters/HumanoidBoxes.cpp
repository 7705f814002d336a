/*
 * Makes the bare humanoid rig visible by hanging a scaled cube under each bone that carries a
 * shape. Build creates the rig and then runs the same pass that callers can run on a rig of their
 * own, so both routes give the same boxes.
 */
#include "content/characters/HumanoidBoxes.h"

#include <string>

#include "engine/anim/BoneShape.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace content::characters {
namespace {

using engine::Ref;
using engine::Transform;

// A fresh object on each call: two rigs built without a material each get their own grey.
std::shared_ptr<engine::render::Material> DefaultMaterial() {
    auto material = std::make_shared<engine::render::Material>("Standard");
    material->SetColor(engine::Color(0.6f, 0.62f, 0.66f, 1.0f));
    return material;
}

void AddBox(Transform& bone, const engine::anim::BoneShape& shape,
            const std::shared_ptr<engine::render::Material>& material) {
    const Ref<engine::GameObject> box = engine::GameObject::Create(bone.name() + " Box", Ref<Transform>(&bone));
    // Offset and scale go on the box, not on the bone, so the bone's other children are neither
    // moved nor stretched.
    box->transform().SetLocalPosition(shape.center);
    box->transform().SetLocalScale(shape.size);
    box->AddComponent<engine::render::MeshFilter>(engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Cube));
    box->AddComponent<engine::render::MeshRenderer>(material);
}

}  // namespace

Ref<Transform> HumanoidBoxes::Build(const Ref<Transform>& parent, std::shared_ptr<engine::render::Material> material) {
    const Ref<Transform> rig = engine::anim::HumanoidRig::Build(parent);
    AddBoxes(*rig, material ? material : DefaultMaterial());
    return rig;
}

// The material is passed on as given, since the grey fallback lives in Build. Nothing looks for
// earlier boxes, so a second call on the same rig adds a second set.
void HumanoidBoxes::AddBoxes(Transform& root, const std::shared_ptr<engine::render::Material>& material) {
    // A snapshot, so the boxes added on the way are not visited.
    for (const Ref<engine::anim::BoneShape>& shape : root.GetComponentsInChildren<engine::anim::BoneShape>(true)) {
        AddBox(shape->transform(), *shape, material);
    }
}

}  // namespace content::characters
