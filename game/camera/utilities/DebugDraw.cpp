/*
 * Keeps a fixed pool of marker spheres that are drawn for a while and then reused. Sphere picks a
 * slot and Place writes its position, size, colour and timer; Update counts the timers down and
 * hides the expired markers without destroying them. The shared instance is set by Instance or by
 * Awake, and Awake must have run before Update or Sphere, because both use the root it creates.
 */
#include "game/camera/utilities/DebugDraw.h"

#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/camera/modes/CameraInstance.h"

namespace Game::Character::Utils {

bool DebugDraw::Enabled = false;
engine::Ref<DebugDraw> DebugDraw::instance;
const engine::StaticResetRegistrar DebugDraw::s_reset{&DebugDraw::ResetStatics};

void DebugDraw::ResetStatics() {
    Enabled = false;
    instance = nullptr;
}

DebugDraw& DebugDraw::Instance() {
    if (!instance)
        instance = CameraInstance::CreateInstance<DebugDraw>("DebugDraw");
    return *instance;
}

void DebugDraw::Awake() {
    instance = engine::Ref<DebugDraw>(this);
    debugRoot = engine::GameObject::Create("Markers", engine::MakeRef(transform()));
    dbgObjects = {};
}

void DebugDraw::OnDestroy() {
    // Only the registered component clears the pointer, so destroying another one leaves the
    // current instance reachable.
    if (instance == engine::Ref<DebugDraw>(this))
        instance = nullptr;
}

void DebugDraw::Update() {
    debugRoot->SetActive(Enabled);
    for (DbgObject& slot : dbgObjects) {
        if (!slot.obj)
            continue;
        // Hiding happens below zero: a time of 2 counts 1, 0, -1, so the third Update hides the
        // marker. The count runs on while Enabled is false.
        if (--slot.timer < 0)
            slot.obj->SetActive(false);
    }
}

void DebugDraw::Sphere(const engine::Vector3& pos, float scale, const engine::Color& color, int time) {
    for (DbgObject& slot : dbgObjects) {
        if (slot.obj && !slot.obj->activeSelf()) {
            slot.obj->SetActive(true);
            Place(slot, pos, scale, color, time);
            return;
        }
    }
    for (DbgObject& slot : dbgObjects) {
        if (slot.obj)
            continue;
        slot.obj = engine::render::PrimitiveMesh::CreatePrimitive(engine::render::PrimitiveType::Sphere);
        slot.obj->transform().SetParent(engine::MakeRef(debugRoot->transform()));
        // Each sphere gets a material of its own, because Place colours the shared material and
        // would otherwise recolour the other markers too.
        if (const auto renderer = slot.obj->GetComponent<engine::render::MeshRenderer>())
            renderer->SetSharedMaterial(std::make_shared<engine::render::Material>("VertexLit"));
        Place(slot, pos, scale, color, time);
        return;
    }
    // Reached only when all 20 slots hold an active sphere, so the chosen slot has an object for
    // Place to use.
    DbgObject& closest =
        *std::min_element(dbgObjects.begin(), dbgObjects.end(),
                          [](const DbgObject& a, const DbgObject& b) { return a.timer < b.timer; });
    Place(closest, pos, scale, color, time);
}

void DebugDraw::Place(DbgObject& slot, const engine::Vector3& pos, float scale, const engine::Color& color,
                      int time) {
    slot.obj->transform().SetPosition(pos);
    slot.obj->transform().SetLocalScale(engine::Vector3::one() * scale);
    slot.timer = time;
    if (const auto renderer = slot.obj->GetComponent<engine::render::MeshRenderer>()) {
        if (const auto material = renderer->sharedMaterial())
            material->SetColor(color);
    }
}

}  // namespace Game::Character::Utils
