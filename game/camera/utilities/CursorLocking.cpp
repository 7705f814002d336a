#include "game/camera/utilities/CursorLocking.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/PointerButton.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace Game::Character::Utils {

using engine::input::Input;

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

void CursorLocking::OnEnable() {
    // Clicks of a free pointer are the screen's: the game hears the mouse's buttons only in locked play.
    if (engine::input::InputModule* input = engine::input::InputModule::Find())
        input->mapping().mouseButtonsNeedLockedPointer = true;
}

void CursorLocking::Update() {
    const bool paused = engine::Time::timeScale() <= 0.0f;
    const bool lock = LockCursor && !paused;
    // Locking asks the platform for relative motion: only a change is passed on.
    if (Input::cursorLocked() != lock)
        Input::SetCursorLocked(lock);
    IsLocked = Input::cursorLocked();
    if (LockKey != engine::input::KeyCode::None && Input::GetKeyDown(LockKey))
        Lock();
    if (UnlockKey != engine::input::KeyCode::None && Input::GetKeyDown(UnlockKey))
        Unlock();
    if (LockOnClick && !LockCursor && !paused && Input::GetMouseButtonDown(0)) {
        const engine::Vector3 at = Input::mousePosition();
        if (!OnScreenControlAt(engine::Vector2(at.x, at.y)))
            Lock();
    }
    if (!Input::cursorLocked() && !Input::cursorVisible())
        Input::SetCursorVisible(true);
}

void CursorLocking::OnDisable() {
    if (instance.Get() != this)
        return;
    // The scene that wanted the pointer is going (or this component stops): the next one starts free, and
    // its mouse buttons feed the game as its own scene has them.
    if (engine::input::InputModule* input = engine::input::InputModule::Find()) {
        input->mapping().mouseButtonsNeedLockedPointer = false;
        if (input->raw().cursorLocked()) {
            input->SetCursorLocked(false);
            input->SetCursorVisible(true);
        }
    }
    IsLocked = false;
}

bool CursorLocking::OnScreenControlAt(const engine::Vector2& position) {
    const std::vector<engine::ui::RaycastResult> hits = engine::ui::EventSystem::Instance().RaycastAll(position);
    if (hits.empty() || !hits.front().gameObject)
        return false;
    const engine::GameObject& top = *hits.front().gameObject;
    return top.GetComponentInParent<engine::ui::Selectable>() || top.GetComponentInParent<engine::input::PointerButton>();
}

void CursorLocking::Lock() {
    Input::SetCursorLocked(true);
    Input::SetCursorVisible(false);
    if (instance)
        instance->LockCursor = true;
}

void CursorLocking::Unlock() {
    Input::SetCursorLocked(false);
    Input::SetCursorVisible(true);
    if (instance)
        instance->LockCursor = false;
}

}  // namespace Game::Character::Utils
