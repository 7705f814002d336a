#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace Game::GlobalComponent {

// An on-screen button that holds a named virtual button down while a finger presses it. Switching it
// off lets go of the button, so a hidden panel never leaves one held.
class ScreenButton : public engine::Behaviour,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler {
    ENGINE_COMPONENT(ScreenButton)

public:
    ScreenButton() = default;
    ScreenButton(const ScreenButton& other) : engine::Behaviour(other), ButtonName(other.ButtonName) {}

    std::string ButtonName;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDisable() override { Release(); }

private:
    void Release();

    bool m_pressed = false;
};

}  // namespace Game::GlobalComponent
