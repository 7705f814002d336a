#include "game/camera/utilities/CursorLocking.h"

#include "engine/input/Input.h"

namespace Game::Character::Utils {

bool CursorLocking::IsLocked = false;
engine::Ref<CursorLocking> CursorLocking::instance;
const engine::StaticResetRegistrar CursorLocking::s_reset{&CursorLocking::ResetStatics};

void CursorLocking::ResetStatics() {
    IsLocked = false;
    instance = nullptr;
}

void CursorLocking::Awake() {
    instance = engine::Ref<CursorLocking>(this);
}

void CursorLocking::Update() {
    engine::input::Input::SetCursorLocked(LockCursor);
    IsLocked = engine::input::Input::cursorLocked();
    if (LockKey != engine::input::KeyCode::None && engine::input::Input::GetKeyDown(LockKey))
        Lock();
    if (UnlockKey != engine::input::KeyCode::None && engine::input::Input::GetKeyDown(UnlockKey))
        Unlock();
    if (!engine::input::Input::cursorLocked())
        engine::input::Input::SetCursorVisible(true);
}

void CursorLocking::Lock() {
    engine::input::Input::SetCursorLocked(true);
    engine::input::Input::SetCursorVisible(false);
    if (instance)
        instance->LockCursor = true;
}

void CursorLocking::Unlock() {
    engine::input::Input::SetCursorLocked(false);
    engine::input::Input::SetCursorVisible(true);
    if (instance)
        instance->LockCursor = false;
}

}  // namespace Game::Character::Utils
