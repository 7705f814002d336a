#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on. The toggles join it while they are enabled.
class ToggleGroup final : public Behaviour {
    ENGINE_COMPONENT(ToggleGroup)

public:
    ToggleGroup() = default;
    // The members join the copy as they are enabled.
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Switches the others off, telling their listeners when `notify`.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // With switching off forbidden and none on, switches the first member on.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine::ui
