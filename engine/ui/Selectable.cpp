/*
 * Keeps the pressed and hovered flags from pointer events and turns them, together with
 * interactability, into a tint on the target graphic. State changes end in ApplyTint, which works
 * out the colour afresh from the current flags, so the order of events does not matter to it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

// Pressed and hovered are left out, so a copy starts untouched by the pointer.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      m_interactable(other.m_interactable) {}

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return m_interactable && m_groups.AllowsInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Cleared so that a widget enabled again does not come back looking pressed or highlighted.
    m_pressed = false;
    m_hovered = false;
    ApplyTint();
}

// Canvas groups above may change without telling their selectables.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::ApplyTint() const {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr || transition != Transition::ColorTint) {
        return;
    }
    // Disabled wins over pressed, and pressed over hovered.
    const Color& state = !IsInteractable() ? colors.disabledColor
                         : m_pressed       ? colors.pressedColor
                         : m_hovered       ? colors.highlightedColor
                                           : colors.normalColor;
    graphic->SetTint(state * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    // A press counts only while interactable, but a release always clears it, so losing
    // interactability in mid-press leaves nothing stuck.
    if (IsInteractable()) {
        m_pressed = true;
    }
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    m_pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    m_hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    m_hovered = false;
    ApplyTint();
}

}  // namespace engine::ui
