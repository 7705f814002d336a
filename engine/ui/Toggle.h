#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch; `graphic` (a checkmark) shows while it is on. In a group, switching one on
// switches the others off, and the last one on cannot be switched off unless the group allows it.
// Listeners hear only real changes.
class Toggle final : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)

public:
    Toggle() = default;
    Toggle(const Toggle& other);

    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    const Ref<ToggleGroup>& group() const { return m_group; }
    void SetGroup(const Ref<ToggleGroup>& group);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState() const;

    bool m_isOn = true;
    Ref<ToggleGroup> m_group;
};

}  // namespace engine::ui
