/*
 * Polls the named virtual button each update and invokes the on-screen button's click handlers
 * when it goes down.
 */
#include "game/core/controls/InputButton.h"

#include "engine/input/VirtualInput.h"

namespace Game::GlobalComponent {

void InputButton::Update() {
    if (!engine::input::VirtualInput::GetButtonDown(InputButtonName))
        return;
    if (!button)
        button = GetComponent<engine::ui::Button>();
    button->onClick.Invoke();
}

}  // namespace Game::GlobalComponent
