/*
 * Builds the camera, sun and solid boxes that scenes are put together from. Each call creates new
 * objects and keeps no record of them, so a caller that wants to adjust a camera or a box has to
 * use the returned reference. The sun returns nothing, and it also sets the ambient light in the
 * shared render settings.
 */
#include "content/scenes/SceneParts.h"

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"

namespace content::parts {

using engine::GameObject;
using engine::Ref;
using namespace engine::render;

Ref<Camera> AddCamera(const std::string& name, const engine::Vector3& position,
                      const engine::Quaternion& rotation, const engine::Color& background) {
    const Ref<GameObject> object = GameObject::Create(name);
    // Set on every camera made here, so a scene that adds a secondary one must change the tag
    // afterwards, as BuildShopRoom does.
    object->SetTag("MainCamera");
    object->transform().SetPositionAndRotation(position, rotation);
    const Ref<Camera> camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
}

void AddSun(float intensity) {
    const Ref<GameObject> object = GameObject::Create("Directional Light");
    // Pitched 50 degrees down and turned 30 degrees from +Z towards -X, so shadows fall forward
    // and slightly to the left.
    object->transform().SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    const Ref<Light> sun = object->AddComponent<Light>(LightType::Directional);
    sun->color = engine::Color(1.0f, 0.96f, 0.9f, 1.0f);
    sun->intensity = intensity;
    sun->shadows = LightShadows::Soft;
    // Daylight also comes from the whole sky: faces turned away from the sun stay readable, not black.
    engine::render::RenderSettings::SetAmbientLight(engine::Color(0.42f, 0.44f, 0.48f, 1.0f));
}

Ref<GameObject> AddBox(const std::string& name, const Ref<engine::Transform>& parent,
                       const engine::Vector3& position, const engine::Vector3& size,
                       const engine::Color& color) {
    const Ref<GameObject> object = GameObject::Create(name, parent);
    // The position is in world space even under a parent, but the scale is local: a scaled parent
    // would also stretch the box.
    object->transform().SetPosition(position);
    object->transform().SetLocalScale(size);
    object->AddComponent<MeshFilter>(PrimitiveMesh::Get(PrimitiveType::Cube));
    // A material for each box, so recolouring one leaves the others alone.
    const auto material = std::make_shared<Material>("Diffuse");
    material->SetColor(color);
    object->AddComponent<MeshRenderer>(material);
    // The collider's unit box takes the object's scale.
    object->AddComponent<engine::physics::BoxCollider>();
    object->SetStatic(true);
    return object;
}

}  // namespace content::parts
