/*
 * Switches objects, renderers and colliders on or off, logs checks, and finds the visual middle of
 * an object, for debugging a scene. The calls keep no state of their own: each acts on the object
 * handed in and, where it covers a hierarchy, asks that object for its children or for their
 * components.
 */
#include "game/camera/utilities/Debug.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Game::Character::Utils {

namespace {

// The recursion reaches the leaves first, so the root's own flag changes last.
void SetActiveDepthFirst(engine::GameObject& obj, bool status) {
    for (const auto& child : obj.children())
        SetActiveDepthFirst(*child, status);
    obj.SetActive(status);
}

}  // namespace

void Debug::SetActive(const engine::Ref<engine::GameObject>& obj, bool status) {
    if (obj)
        obj->SetActive(status);
}

// Reads the object's own flag, so it can be true while a parent is switched off.
bool Debug::IsActive(const engine::Ref<engine::GameObject>& obj) {
    return obj && obj->activeSelf();
}

void Debug::SetActiveRecursively(const engine::Ref<engine::GameObject>& obj, bool status) {
    if (obj)
        SetActiveDepthFirst(*obj, status);
}

void Debug::SetVisible(const engine::Ref<engine::GameObject>& obj, bool status, bool includeInactive) {
    if (!obj)
        return;
    // Only the renderers are switched, so the objects stay active. Plain and skinned meshes are
    // separate component types and need a pass each.
    for (const auto& renderer : obj->GetComponentsInChildren<engine::render::MeshRenderer>(includeInactive))
        renderer->SetEnabled(status);
    for (const auto& renderer :
         obj->GetComponentsInChildren<engine::render::SkinnedMeshRenderer>(includeInactive))
        renderer->SetEnabled(status);
}

void Debug::EnableCollider(const engine::Ref<engine::GameObject>& obj, bool status) {
    if (!obj)
        return;
    for (const auto& collider : obj->GetComponentsInChildren<engine::physics::Collider>(true))
        collider->SetEnabled(status);
}

void Debug::Destroy(const engine::Ref<engine::GameObject>& obj, bool /*allowDestroyingAssets*/) {
    if (obj)
        engine::Object::Destroy(obj);
}

// A failed condition is only logged and execution goes on, so callers must still handle the bad
// case themselves.
void Debug::Assert(bool condition, std::string_view message) {
    if (!condition)
        engine::Log::Error("Assert! " + std::string(message));
}

void Debug::Log(std::string_view message) {
    engine::Log::Info(message);
}

engine::Vector3 Debug::GetCentroid(const engine::Ref<engine::GameObject>& obj) {
    if (!obj)
        return engine::Vector3::zero();
    const auto renderers = obj->GetComponentsInChildren<engine::render::MeshRenderer>();
    // Every renderer counts equally whatever its size: centres at x = 0 and x = 10 give 5.
    if (!renderers.empty()) {
        engine::Vector3 sum;
        for (const auto& renderer : renderers)
            sum += renderer->bounds().center;
        return sum / static_cast<float>(renderers.size());
    }
    const auto skinned = obj->GetComponentInChildren<engine::render::SkinnedMeshRenderer>();
    return skinned ? skinned->bounds().center : obj->transform().position();
}

}  // namespace Game::Character::Utils
