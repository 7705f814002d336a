/*
 * Tracks the registered toggles and switches the others off when one comes on. Toggle::Set calls
 * in after storing its own value, and the group then writes the other toggles' fields directly.
 * Members are held as Refs that may no longer resolve, so they are tested before use.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    const Ref<Toggle> ref(&toggle);
    // A toggle already listed is not added twice, so SetGroup and OnEnable may both register it.
    if (std::find(m_toggles.begin(), m_toggles.end(), ref) == m_toggles.end()) {
        m_toggles.push_back(ref);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(m_toggles, Ref<Toggle>(&toggle));
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Loops over a copy, because a listener may add or remove members while it runs.
    const std::vector<Ref<Toggle>> members = m_toggles;
    for (const Ref<Toggle>& member : members) {
        Toggle* other = member.Get();
        if (other == nullptr || other == &toggle || !other->isOn()) {
            continue;
        }
        // Straight to the field: going through the group again would switch `toggle` back.
        other->m_isOn = false;
        other->ShowState();
        if (notify) {
            other->onValueChanged.Invoke(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> on;
    std::copy_if(m_toggles.begin(), m_toggles.end(), std::back_inserter(on),
                 [](const Ref<Toggle>& t) { return t && t->isOn(); });
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Set would turn the last toggle back on while switching off is forbidden, so the permission
    // is granted for the loop and then put back.
    const bool previous = allowSwitchOff;
    allowSwitchOff = true;
    for (const Ref<Toggle>& toggle : std::vector<Ref<Toggle>>(m_toggles)) {
        if (toggle) {
            toggle->Set(false, notify);
        }
    }
    allowSwitchOff = previous;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !m_toggles.empty() && m_toggles.front()) {
        // Goes through SetIsOn, so the toggle's listeners hear the change.
        m_toggles.front()->SetIsOn(true);
    }
}

}  // namespace engine::ui
