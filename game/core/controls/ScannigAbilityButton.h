#pragma once

#include "engine/core/Behaviour.h"

// The scan button of the HUD: a click, or the "Scanning" virtual button while it shows, starts a scan on
// the current body's scanning ability, which shows and hides the button.
class ScannigAbilityButton : public engine::Behaviour {
    ENGINE_COMPONENT(ScannigAbilityButton)

public:
    static constexpr const char* ScanningButtonName = "Scanning";

    void OnClick();

    void Update() override;
};
