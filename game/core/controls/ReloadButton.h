#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// The reload button of the HUD, shown only while the current weapon can be reloaded. It starts hidden.
class ReloadButton : public engine::Behaviour {
    ENGINE_COMPONENT(ReloadButton)

public:
    ReloadButton() = default;
    ReloadButton(const ReloadButton& other) = default;

    engine::Ref<engine::GameObject> Button;

    bool isActive() const { return m_isActive; }
    void Activate();
    void Deactivate();

    void Start() override { Deactivate(); }

private:
    bool m_isActive = false;
};
