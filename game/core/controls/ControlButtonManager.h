#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/core/controls/ControlAxis.h"

// An axis written by the panel's buttons (pedals that write 1, -1 and 0), held while switched on.
class ControlButtonManager : public engine::Behaviour {
    ENGINE_COMPONENT(ControlButtonManager)

public:
    ControlButtonManager() = default;
    ControlButtonManager(const ControlButtonManager& other) = default;

    std::string AxisName = "Vertical";

    void SetAxis(float value) { axis.Update(value); }

    void OnEnable() override { axis.Register(AxisName); }
    void OnDisable() override { axis.Remove(); }

private:
    Game::GlobalComponent::ControlAxis axis;
};
