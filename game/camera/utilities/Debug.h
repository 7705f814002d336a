#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace Game::Character::Utils {

// Scene-object helpers of the camera's debugging; a missing object makes each do nothing.
class Debug {
public:
    static void SetActive(const engine::Ref<engine::GameObject>& obj, bool status);
    static bool IsActive(const engine::Ref<engine::GameObject>& obj);
    // The children first, depth first, then the object.
    static void SetActiveRecursively(const engine::Ref<engine::GameObject>& obj, bool status);
    static void SetVisible(const engine::Ref<engine::GameObject>& obj, bool status, bool includeInactive);
    static void EnableCollider(const engine::Ref<engine::GameObject>& obj, bool status);
    // At the end of the frame; assets are never destroyed while the game runs.
    static void Destroy(const engine::Ref<engine::GameObject>& obj, bool allowDestroyingAssets);
    static void Assert(bool condition, std::string_view message);
    static void Log(std::string_view message);
    static void ClearLog() {}
    // The mean of the mesh renderers' bounds centres, else the object's position.
    static engine::Vector3 GetCentroid(const engine::Ref<engine::GameObject>& obj);
};

}  // namespace Game::Character::Utils
