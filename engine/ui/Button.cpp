/*
 * Passes pointer clicks to onClick after a state check that direct Invoke calls bypass.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (isActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace engine::ui
