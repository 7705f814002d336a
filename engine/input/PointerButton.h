#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/input/PointerEvent.h"

namespace engine::input {

// The stock on-screen button: it presses its named virtual button while a pointer holds it down. The
// UI toolkit calls OnPointerDown and OnPointerUp for the element it sits on; other controls may call
// them as well to press the button on their behalf.
class PointerButton : public Behaviour {
    ENGINE_COMPONENT(PointerButton)
public:
    PointerButton() = default;
    explicit PointerButton(std::string name) : Name(std::move(name)) {}

    void OnPointerDown(const PointerEvent& event);
    void OnPointerUp(const PointerEvent& event);
    void SetDownState();
    void SetUpState();
    bool isPressed() const { return m_pressed; }

    // A control switched off while pressed lets go of its button: it would otherwise stay held.
    void OnDisable() override;

    // The virtual button's name.
    std::string Name;

private:
    bool m_pressed = false;
};

}  // namespace engine::input
