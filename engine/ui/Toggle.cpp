/*
 * Keeps an on/off value in step with its checkmark, its listeners and an optional group. Clicks
 * and the value setters meet in Set, which lets the group overrule switching off before it updates
 * the graphic and notifies. Membership follows the enabled state: enabling registers with the
 * group and disabling unregisters.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      graphic(other.graphic),
      onValueChanged(other.onValueChanged),
      m_isOn(other.m_isOn),
      m_group(other.m_group) {}

void Toggle::SetGroup(const Ref<ToggleGroup>& group) {
    // Leaving must come before the assignment, which replaces this toggle's link to the old group.
    // A toggle that is not active only stores the new group, and OnEnable registers it later.
    if (ToggleGroup* old = m_group.Get()) {
        old->UnregisterToggle(*this);
    }
    m_group = group;
    if (ToggleGroup* joined = m_group.Get(); joined != nullptr && isActiveAndEnabled()) {
        joined->RegisterToggle(*this);
        if (m_isOn) {
            joined->NotifyToggleOn(*this);
        }
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = m_group.Get()) {
        group->RegisterToggle(*this);
    }
    ShowState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = m_group.Get()) {
        group->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

void Toggle::Set(bool value, bool notify) {
    const bool before = m_isOn;
    // Stored before the group is asked, so AnyTogglesOn sees the new value. If this was the last
    // one on and the group forbids that, it is set back to true, equals `before` again, and no
    // listener is called.
    m_isOn = value;
    ToggleGroup* group = m_group.Get();
    if (group != nullptr && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on in a group that forbids switching off stays on.
        if (m_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            m_isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowState();
    if (notify && m_isOn != before) {
        onValueChanged.Invoke(m_isOn);
    }
}

void Toggle::ShowState() const {
    if (Graphic* checkmark = graphic.Get()) {
        checkmark->SetEnabled(m_isOn);
    }
}

}  // namespace engine::ui
