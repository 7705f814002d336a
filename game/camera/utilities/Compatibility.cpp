/*
 * Passes scene-object calls straight to Debug and cursor calls to the engine's input class. It
 * keeps no state and adds no checks, so what happens on a null reference or a repeated call is
 * decided by the callee, and a change in Debug reaches callers here too.
 */
#include "game/camera/utilities/Compatibility.h"

#include "engine/input/Input.h"
#include "game/camera/utilities/Debug.h"

namespace Game::Character::Utils {

void Compatibility::SetActive(const engine::Ref<engine::GameObject>& obj, bool status) {
    Debug::SetActive(obj, status);
}

bool Compatibility::IsActive(const engine::Ref<engine::GameObject>& obj) {
    return Debug::IsActive(obj);
}

void Compatibility::SetActiveRecursively(const engine::Ref<engine::GameObject>& obj, bool status) {
    Debug::SetActiveRecursively(obj, status);
}

void Compatibility::SetVisible(const engine::Ref<engine::GameObject>& obj, bool status,
                               bool includeInactive) {
    Debug::SetVisible(obj, status, includeInactive);
}

void Compatibility::EnableCollider(const engine::Ref<engine::GameObject>& obj, bool status) {
    Debug::EnableCollider(obj, status);
}

void Compatibility::Destroy(const engine::Ref<engine::GameObject>& obj, bool allowDestroyingAssets) {
    Debug::Destroy(obj, allowDestroyingAssets);
}

void Compatibility::SetCursorVisible(bool status) {
    engine::input::Input::SetCursorVisible(status);
}

// Sets the lock alone; visibility goes through SetCursorVisible, so a caller wanting both must
// make both calls.
void Compatibility::LockCursor(bool status) {
    engine::input::Input::SetCursorLocked(status);
}

bool Compatibility::IsCursorLocked() {
    return engine::input::Input::cursorLocked();
}

}  // namespace Game::Character::Utils
