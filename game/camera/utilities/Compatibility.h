#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Character::Utils {

// The scene-object helpers of Debug under their older name, and the desktop cursor.
class Compatibility {
public:
    static void SetActive(const engine::Ref<engine::GameObject>& obj, bool status);
    static bool IsActive(const engine::Ref<engine::GameObject>& obj);
    static void SetActiveRecursively(const engine::Ref<engine::GameObject>& obj, bool status);
    static void SetVisible(const engine::Ref<engine::GameObject>& obj, bool status, bool includeInactive);
    static void EnableCollider(const engine::Ref<engine::GameObject>& obj, bool status);
    static void Destroy(const engine::Ref<engine::GameObject>& obj, bool allowDestroyingAssets);

    static void SetCursorVisible(bool status);
    // True locks the cursor to the window, false frees it.
    static void LockCursor(bool status);
    static bool IsCursorLocked();
};

}  // namespace Game::Character::Utils
